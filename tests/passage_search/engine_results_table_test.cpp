/*
 * Checks the passage-search results table and its saved form. rowsFromSearch turns a
 * common::SearchResults into ten-cell text rows, and helpers step through, delete from, sort and
 * reverse those rows. encodeResultFile and parseResultFile write and read them as BOM-led,
 * TAB-separated, CRLF-ended lines. saveResultFiles writes the result file with a companion word
 * list and stamps the list's SHA-256 into the first row's eleventh field, which matchCompanion
 * reads to tell whether the two files came from one save. platform::setSaveStepHookForTesting lets
 * a test fail or kill a save at a chosen step.
 */
#include "common/search_results.h"
#include "passage_search/engine/result_file.h"
#include "passage_search/engine/results_table.h"

#include "platform/atomic_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace marlowick;

namespace {

// A row whose numeric cells are given; the path and type are made up.
QStringList row(const QString &path, int rating, int required = 0, int desired = 0) {
    // Cells run path, type, a third value, rating, then the required, desired and undesired form
    // counts and the required, desired and undesired word counts, as EachNumericSortUsesItsColumn
    // pairs them.
    return {path, QStringLiteral(".TXT"), QStringLiteral("0"), QString::number(rating), QString::number(required),
            QString::number(desired), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
            QStringLiteral("0")};
}

// value() yields an empty string where a row is shorter than field, so short rows need no check
// here.
QStringList column(const ResultRows &rows, int field) {
    QStringList out;
    for (const QStringList &r : rows) out.append(r.value(field));
    return out;
}

// A missing or unreadable file reads as an empty array, so checks compare against that rather than
// stopping.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(ResultsTable, RowsFromSearchShowTheTableWithoutTheWordIndex) {
    common::SearchResults results;
    results.init(1000);
    // The first argument picks the document row and the second fills the third cell. The third
    // argument (77, 3) appears in no cell, and the last three become the form counts.
    results.add(1, 500, 77, 2, 5, 1);   // rating 4
    results.add(0, 10, 3, 0, 9, 0);     // rating 9
    // table is indexed by cell then document, so these fill cells 7 to 9 of document 1's row;
    // document 0 has none set and shows zeros.
    results.table[7][1] = 1;
    results.table[8][1] = 2;
    results.table[9][1] = 3;
    // Document 0's "5" is not what fills the third cell; the search's 10 is. Rows come in document
    // order, so document 0 comes first though it was added second.
    const common::DocumentRows documents = {{"/d/a.txt", ".TXT", "5"}, {"/d/b.doc", ".DOC", ""}};
    const ResultRows rows = rowsFromSearch(results, documents);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], QStringList({"/d/a.txt", ".TXT", "10", "9", "0", "9", "0", "0", "0", "0"}));
    EXPECT_EQ(rows[1], QStringList({"/d/b.doc", ".DOC", "500", "4", "2", "5", "1", "1", "2", "3"}));

    // init drops what was added, so the same documents now give no rows at all.
    results.init(1000);
    EXPECT_TRUE(rowsFromSearch(results, documents).isEmpty());
}

TEST(ResultsTable, Navigation) {
    // Rows are numbered from 1 to rowCount - 1, and -1 means no row lies that way: with rowCount
    // 2, row 1 is both first and last.
    struct Case { int current, rowCount, previous, next; };
    const Case cases[] = {
        {1, 2, -1, -1},   // one row: both ends at once
        {1, 6, -1, 2},
        {3, 6, 2, 4},
        {5, 6, 4, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(previousResultRow(c.current), c.previous) << c.current;
        EXPECT_EQ(nextResultRow(c.current, c.rowCount), c.next) << c.current;
    }
}

TEST(ResultsTable, DeleteRecord) {
    ResultRows rows;
    for (int i = 1; i <= 5; ++i) rows.append(row(QStringLiteral("/f%1").arg(i), i));
    // Numbers are 1-based: 5 removes the last of five rows, then 2 removes /f2 and the rest close
    // up.
    deleteResultRow(rows, 5);
    EXPECT_EQ(column(rows, 0), QStringList({"/f1", "/f2", "/f3", "/f4"}));
    deleteResultRow(rows, 2);
    EXPECT_EQ(column(rows, 0), QStringList({"/f1", "/f3", "/f4"}));

    // Deleting the only row with a path leaves an empty list.
    ResultRows single = {row(QStringLiteral("/f"), 1)};
    deleteResultRow(single, 1);
    EXPECT_TRUE(single.isEmpty());

    // A last row with an empty path stays as it is.
    ResultRows blank = {QStringList({"", "", "5"})};
    deleteResultRow(blank, 1);
    EXPECT_EQ(blank.size(), 1);
}

TEST(ResultsTable, DeleteFileKeepsTheOtherRowsInOrder) {
    ResultRows rows;
    // Rows 2, 5 and 9 share /x, so one call must remove several rows that are not next to each
    // other.
    for (int i = 1; i <= 10; ++i) rows.append(row(i == 2 || i == 5 || i == 9 ? "/x" : QStringLiteral("/f%1").arg(i), i));
    deleteResultFile(rows, QStringLiteral("/x"));
    EXPECT_EQ(column(rows, 0), QStringList({"/f1", "/f3", "/f4", "/f6", "/f7", "/f8", "/f10"}));
    deleteResultFile(rows, QStringLiteral("/F1"));  // compared exactly
    EXPECT_EQ(rows.size(), 7);

    ResultRows only = {row("/x", 1), row("/x", 2)};
    deleteResultFile(only, QStringLiteral("/x"));
    // The check uses isEmptyResults, so whether a blank row is kept when every row goes is left
    // open.
    EXPECT_TRUE(isEmptyResults(only));
}

TEST(ResultsTable, DeleteListedDocumentKeepsTheOrder) {
    // /x appears twice, apart; both go and /a, /b keep their order.
    common::DocumentRows documents = {{"/a", ".A", ""}, {"/x", "", "1"}, {"/b", ".B", ""}, {"/x", "", "1"}};
    deleteListedDocument(documents, QStringLiteral("/x"));
    ASSERT_EQ(documents.size(), 2);
    EXPECT_EQ(documents[0].path, "/a");
    EXPECT_EQ(documents[1].path, "/b");
}

TEST(ResultsTable, RatingSortIsNumericAndHighestFirst) {
    ResultRows rows = {row("/a", 9), row("/b", 120), row("/c", 35)};
    sortResults(rows, ResultSort::Rating);
    // 120, 35, 9 is numeric order; as text, 9 would come first. A second sort by the same key
    // keeps this order instead of flipping it; only reverseResults flips.
    EXPECT_EQ(column(rows, 3), QStringList({"120", "35", "9"}));
    sortResults(rows, ResultSort::Rating);
    EXPECT_EQ(column(rows, 3), QStringList({"120", "35", "9"}));
    reverseResults(rows);
    EXPECT_EQ(column(rows, 3), QStringList({"9", "35", "120"}));
}

TEST(ResultsTable, EqualKeysFollowTheRestOfTheRow) {
    // Numeric sorts: equal ratings come by path descending; name and type
    // sorts ascending.
    ResultRows rows = {row("/a", 5), row("/c", 5), row("/b", 7)};
    sortResults(rows, ResultSort::Rating);
    EXPECT_EQ(column(rows, 0), QStringList({"/b", "/c", "/a"}));
    sortResults(rows, ResultSort::Name);
    EXPECT_EQ(column(rows, 0), QStringList({"/a", "/b", "/c"}));
    // After the name sort rows[1] is /b. Giving it .DOC puts it before the two .TXT rows, which
    // then fall back to path ascending.
    rows[1][1] = QStringLiteral(".DOC");
    sortResults(rows, ResultSort::Type);
    EXPECT_EQ(column(rows, 0), QStringList({"/b", "/a", "/c"}));
}

TEST(ResultsTable, EachNumericSortUsesItsColumn) {
    const struct { ResultSort by; int field; } cases[] = {
        {ResultSort::RequiredForms, 4}, {ResultSort::DesiredForms, 5}, {ResultSort::UndesiredForms, 6},
        {ResultSort::RequiredWords, 7}, {ResultSort::DesiredWords, 8}, {ResultSort::UndesiredWords, 9},
    };
    for (const auto &c : cases) {
        ResultRows rows = {row("/a", 1), row("/b", 1), row("/c", 1)};
        // Values 2, 10 and 3 must give /b, /c, /a: numeric, highest first, where text order would
        // give /c, /a, /b.
        rows[0][c.field] = QStringLiteral("2");
        rows[1][c.field] = QStringLiteral("10");
        rows[2][c.field] = QStringLiteral("3");
        sortResults(rows, c.by);
        EXPECT_EQ(column(rows, 0), QStringList({"/b", "/c", "/a"})) << c.field;
    }
}

TEST(ResultsTable, SingleRowIsNeverSortedOrReversed) {
    // A one-cell row has none of the sort columns; with a single row both calls leave it as it is.
    ResultRows rows = {QStringList({"/a"})};
    sortResults(rows, ResultSort::Rating);
    reverseResults(rows);
    EXPECT_EQ(rows, ResultRows({QStringList({"/a"})}));
}

TEST(ResultFile, SavedTableOpensAgainCellForCell) {
    ResultRows rows;
    // Cyrillic paths check UTF-8 both ways; 100 - i gives ratings 100 down to 1, and the modulos
    // vary the form counts.
    for (int i = 0; i < 100; ++i) rows.append(row(QStringLiteral("/д/файл %1.txt").arg(i), 100 - i, i % 3, i % 7));
    const QByteArray bytes = encodeResultFile(rows);
    // A UTF-8 BOM and then the first row's path straight away: there is no header line.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF/\xD0\xB4/"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // One line per row, and 9 TABs per row: ten cells and no eleventh field when no stamp is
    // given.
    EXPECT_EQ(bytes.count('\n'), 100);
    EXPECT_EQ(bytes.count('\t'), 900);
    EXPECT_EQ(parseResultFile(bytes), rows);
    // Encoding the parsed rows gives back the very same bytes.
    EXPECT_EQ(encodeResultFile(parseResultFile(bytes)), bytes);
}

TEST(ResultFile, BrokenLinesLoadWhatTheyCan) {
    // LF, an empty line and a lone CR each end a line. The first line is padded to ten cells, the
    // empty line still makes a row of ten empty cells, and the third keeps only its first ten
    // fields.
    const ResultRows rows = parseResultFile(QByteArray("/a\t.TXT\t5\n\n/b\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\r"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringList({"/a", ".TXT", "5", "", "", "", "", "", "", ""}));
    EXPECT_EQ(rows[1], QStringList(10, QString()));
    EXPECT_EQ(rows[2], QStringList({"/b", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // A BOM alone, or no bytes, gives no rows rather than one empty row.
    EXPECT_TRUE(parseResultFile(QByteArray("\xEF\xBB\xBF")).isEmpty());
    EXPECT_TRUE(parseResultFile(QByteArray()).isEmpty());
}

// A line's fields past the tenth are dropped without being split: a crafted
// line of ten fields and a million TABs keeps a row of ten cells, not a list
// holding room for a million empty ones.
TEST(ResultFile, FieldsPastTheTenthAreNotKept) {
    const QByteArray ten = "/a\t.TXT\t5\t3\t1\t2\t0\t1\t3\t0";
    const QByteArray tabs(1000000, '\t');
    const QStringList tenCells = {"/a", ".TXT", "5", "3", "1", "2", "0", "1", "3", "0"};
    struct Case {
        const char *what;
        QByteArray line;
        QStringList cells;
    };
    const Case cases[] = {
        {"ten fields and a million TABs", ten + tabs, tenCells},
        {"ten fields, a stamp and a million TABs", ten + "\twordslist-sha256:00" + tabs, tenCells},
        {"a million TABs after text in the tenth", ten + "x" + tabs, {"/a", ".TXT", "5", "3", "1", "2", "0", "1", "3", "0x"}},
        {"a million TABs alone", tabs, QStringList(kResultFields, QString())},
        {"three fields and a TAB", "/a\t.TXT\t5\t", {"/a", ".TXT", "5", "", "", "", "", "", "", ""}},
    };
    for (const Case &c : cases) {
        // Each case runs with all three line endings, and a following /b line shows the long line
        // neither swallows nor shifts the next one.
        for (const char *lineEnd : {"\r\n", "\n", "\r"}) {
            const ResultRows rows = parseResultFile("\xEF\xBB\xBF" + c.line + lineEnd + "/b\r\n");
            ASSERT_EQ(rows.size(), 2) << c.what;
            EXPECT_EQ(rows[0], c.cells) << c.what;
            // Capacity is checked, not just size: a list grown to hold every TAB and then trimmed
            // would fail here even with the right cells.
            EXPECT_LE(rows[0].capacity(), 2 * kResultFields) << c.what;
            EXPECT_EQ(rows[1], QStringList({"/b", "", "", "", "", "", "", "", "", ""})) << c.what;
        }
    }
}

TEST(ResultFile, ExtensionAndCompanionNames) {
    const struct { const char *name, *result; } cases[] = {
        {"/d/x", "/d/x.result"},
        {"/d/x.result", "/d/x.result"},
        {"/d/x.RESULT", "/d/x.RESULT"},
        {"/d/x.txt", "/d/x.txt.result"},
        {"/d/x.resul", "/d/x.resul.result"},
    };
    // Only a name already ending in .result, in any case, is kept as it is; .txt and .resul get
    // .result added after them.
    for (const auto &c : cases) EXPECT_EQ(withResultExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.result));
    // The companion's name is the whole result file name with .wordslist added.
    EXPECT_EQ(wordsListPath(QStringLiteral("/d/x.result")), QStringLiteral("/d/x.result.wordslist"));
}

TEST(ResultFile, SaveWritesBothFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.result"));
    QString error;
    // An empty word list still writes a companion, holding only the BOM.
    ASSERT_TRUE(saveResultFiles(path, {row("/a", 3)}, {}, &error)) << error.toStdString();
    // The line gains an eleventh field: wordslist-sha256: and the lowercase hex SHA-256 of the
    // companion's bytes, here the hash of the BOM alone.
    EXPECT_EQ(readAll(path), "\xEF\xBB\xBF/a\t.TXT\t0\t3\t0\t0\t0\t0\t0\t0\twordslist-sha256:" +
                                 QCryptographicHash::hash("\xEF\xBB\xBF", QCryptographicHash::Sha256).toHex() +
                                 "\r\n");
    EXPECT_EQ(readAll(path + ".wordslist"), QByteArray("\xEF\xBB\xBF"));
    ASSERT_TRUE(saveResultFiles(path, {row("/a", 3)}, {"кот", "пёс"}, &error));
    EXPECT_EQ(parseWordsList(readAll(path + ".wordslist")), QStringList({"кот", "пёс"}));

    // A folder that does not exist makes the save fail and fills error.
    EXPECT_FALSE(saveResultFiles(dir.filePath(QStringLiteral("нет/r.result")), {row("/a", 3)}, {}, &error));
    EXPECT_FALSE(error.isEmpty());
}

namespace {

// Two saved pairs of one name: what the folder holds after each.
struct SavedPair {
    QByteArray result, companion;
};

// Either file, if missing, reads as empty.
SavedPair readPair(const QString &path) {
    return {readAll(path), readAll(wordsListPath(path))};
}

QStringList filesIn(const QTemporaryDir &dir) {
    // Hidden and system files are listed too, so a temporary left behind by a save would show.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

TEST(ResultFile, APairThatCannotBeWrittenWholeChangesNeitherFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.result"));
    QString error;
    // This first save gives the pair that every failing save below must leave untouched.
    ASSERT_TRUE(saveResultFiles(path, {row("/old", 1)}, {"старое"}, &error)) << error.toStdString();
    const SavedPair old = readPair(path);

    // The disk fills up while the one or the other file is written.
    for (const QString &failing : {path, wordsListPath(path)}) {
        platform::setSaveStepHookForTesting([&](platform::SaveStep step, const QString &target) {
            // The hook is asked before each step; false for the Write step of one target makes
            // that write fail as a full disk would.
            return !(step == platform::SaveStep::Write && target == failing);
        });
        error.clear();
        EXPECT_FALSE(saveResultFiles(path, {row("/new", 2)}, {"новое"}, &error)) << failing.toStdString();
        // Reset before the checks, so the next loop pass installs its own hook and later saves run
        // without one.
        platform::setSaveStepHookForTesting({});
        EXPECT_FALSE(error.isEmpty());
        const SavedPair now = readPair(path);
        EXPECT_EQ(now.result, old.result) << failing.toStdString();
        EXPECT_EQ(now.companion, old.companion) << failing.toStdString();
        // Only the two real files remain: the failed save left no temporary behind.
        EXPECT_EQ(filesIn(dir), QStringList({"r.result", "r.result.wordslist"}));
    }
}

TEST(ResultFile, StampedFilesOpenInReadersThatDropTheEleventhField) {
    const ResultRows rows = {row("/a", 3), row("/b", 1)};
    // The stamp is made from the companion's encoded bytes; parsing drops the eleventh field, so
    // the rows read back equal.
    const QByteArray stamped = encodeResultFile(rows, companionStamp(encodeWordsList({"кот"})));
    EXPECT_EQ(parseResultFile(stamped), rows);
    EXPECT_NE(stamped, encodeResultFile(rows));
    // No rows, no line to carry a stamp.
    EXPECT_EQ(encodeResultFile({}, companionStamp("x")), QByteArray("\xEF\xBB\xBF"));
}

TEST(ResultFile, WhetherACompanionBelongsToItsResultFile) {
    const QByteArray words = encodeWordsList({"кот", "пёс"});
    const QByteArray other = encodeWordsList({"дом"});
    const QByteArray stamped = encodeResultFile({row("/a", 3)}, companionStamp(words));
    const QByteArray unstamped = encodeResultFile({row("/a", 3)});
    // A first line carrying the stamp given, and a second row.
    const QByteArray stamp = companionStamp(words).toUtf8();
    const auto withStamp = [](const QByteArray &text, const QByteArray &lineEnd = "\r\n") {
        // The second row, /b, has no eleventh field of its own.
        return "\xEF\xBB\xBF/a\t.TXT\t0\t3\t0\t0\t0\t0\t0\t0\t" + text + lineEnd + "/b\t.TXT" + lineEnd;
    };
    struct Case {
        const char *what;
        QByteArray result;
        std::optional<QByteArray> companion;
        CompanionMatch expected;
    };
    // A stamped file Belongs only beside a present list whose hash it matches exactly, and is
    // Foreign otherwise. A first line with no eleventh field, or one that is plain text, is
    // Unstamped whatever the list.
    const Case cases[] = {
        {"saved together", stamped, words, CompanionMatch::Belongs},
        {"a list of another save", stamped, other, CompanionMatch::Foreign},
        {"the list is missing", stamped, std::nullopt, CompanionMatch::Foreign},
        {"an older pair", unstamped, other, CompanionMatch::Unstamped},
        {"an older file alone", unstamped, std::nullopt, CompanionMatch::Unstamped},
        {"an eleventh field that is no stamp", encodeResultFile({row("/a", 3)}, QStringLiteral("заметка")), other,
         CompanionMatch::Unstamped},
        {"an empty file", QByteArray(), other, CompanionMatch::Unstamped},
        // A stamp that is there but damaged is told like one of another save,
        // even beside the very list it was made from.
        {"the digits in upper case", withStamp(stamp.left(17) + stamp.mid(17).toUpper()), words,
         CompanionMatch::Foreign},
        {"the whole stamp in upper case", withStamp(stamp.toUpper()), words, CompanionMatch::Foreign},
        {"NULs for the digits", withStamp(stamp.left(17) + QByteArray(64, '\0')), words, CompanionMatch::Foreign},
        {"a NUL among the digits", withStamp(stamp.left(40) + '\0' + stamp.mid(41)), words,
         CompanionMatch::Foreign},
        {"a NUL after the name", withStamp(stamp.left(16) + '\0' + stamp.mid(17)), words, CompanionMatch::Foreign},
        {"a digit short", withStamp(stamp.chopped(1)), words, CompanionMatch::Foreign},
        {"a digit too many", withStamp(stamp + "0"), words, CompanionMatch::Foreign},
        {"the name alone", withStamp("wordslist-sha256:"), words, CompanionMatch::Foreign},
        {"a stamp on a line ended by CR only", withStamp(stamp, "\r"), words, CompanionMatch::Belongs},
        {"a damaged stamp on a line ended by CR only", withStamp(stamp.toUpper(), "\r"), words,
         CompanionMatch::Foreign},
        // The stamp ends at the next TAB, however many follow.
        {"a stamp and a million TABs", withStamp(stamp + QByteArray(1000000, '\t')), words, CompanionMatch::Belongs},
        {"a million TABs before the stamp", withStamp(QByteArray(1000000, '\t') + stamp), words,
         CompanionMatch::Unstamped},
    };
    // The companion is optional: nullopt stands for a list file that is not there.
    for (const Case &c : cases) EXPECT_EQ(matchCompanion(c.result, c.companion), c.expected) << c.what;
}

TEST(ResultFile, AKillBetweenTheTwoReplacementsIsToldWhenTheFilesAreRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.result"));
    QString error;
    ASSERT_TRUE(saveResultFiles(path, {row("/old", 1)}, {"старое"}, &error)) << error.toStdString();
    {
        const SavedPair pair = readPair(path);
        EXPECT_EQ(matchCompanion(pair.result, pair.companion), CompanionMatch::Belongs);
    }

    // A child process is killed after the first file of the pair was replaced.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::setSaveStepHookForTesting([&](platform::SaveStep step, const QString &target) {
            // Killing at the companion's Replace step shows the result file was already replaced,
            // so the save replaces the result file first.
            if (step == platform::SaveStep::Replace && target == wordsListPath(path)) ::raise(SIGKILL);
            return true;
        });
        // Reached only if the hook never fired; _exit skips the framework's exit handlers in the
        // child, and the WIFSIGNALED check then fails.
        saveResultFiles(path, {row("/new", 2)}, {"новое"}, nullptr);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Death by signal shows the hook fired, rather than the save finishing.
    ASSERT_TRUE(WIFSIGNALED(status));

    const SavedPair pair = readPair(path);
    // value() gives an empty string when there is no row, so a missing row fails the comparison
    // instead of crashing.
    EXPECT_EQ(parseResultFile(pair.result).value(0).value(0), QStringLiteral("/new"));
    EXPECT_EQ(parseWordsList(pair.companion), QStringList{"старое"});
    // The new result's stamp names the new list's hash while the old list is still in place, so
    // the pair reads as coming from different saves.
    EXPECT_EQ(matchCompanion(pair.result, pair.companion), CompanionMatch::Foreign);

    // The next save puts a whole pair in place and leaves no temporary.
    ASSERT_TRUE(saveResultFiles(path, {row("/new", 2)}, {"новое"}, &error)) << error.toStdString();
    const SavedPair again = readPair(path);
    EXPECT_EQ(matchCompanion(again.result, again.companion), CompanionMatch::Belongs);
    // Only the two real files remain after this save, whatever the killed save left behind.
    EXPECT_EQ(filesIn(dir), QStringList({"r.result", "r.result.wordslist"}));
}
