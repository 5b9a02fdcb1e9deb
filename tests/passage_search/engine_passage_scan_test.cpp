// The passage scan against a slow, literal model of the search: the text cut
// by SourceText, every word reduced through initialForm, every flag asked of
// StringFilter::find, every window's hits counted afresh, and the best-passage
// table kept by a word-for-word transcription of its insertion rules.

#include "common/convert_x.h"
#include "common/find_replace.h"
#include "common/search_results.h"
#include "common/source_text.h"
#include "common/string_filter.h"
#include "common/strings.h"
#include "common/text_file.h"
#include "common/word_forms.h"
#include "passage_search/engine/passage_scan.h"
#include "passage_search/engine/search_query.h"
#include "platform/cp1251.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"
#include "platform/thread_helpers.h"
#include "tests/passage_search/passage_dictionary_fixture.h"
#include "tests/support/text_checks.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <stdexcept>
#include <thread>

using test_support::threadsNow;

using namespace marlowick;

namespace {

// Forms share lines on purpose: "мыло" is a form of "мыло" and of "мыть",
// "стали" of "стать" and "сталь".
const char *const kDictionary =
    "кот кота коту котом коте коты котов котам \r\n"
    "пёс пса псу псом псе псы псов \r\n"
    "собака собаки собаке собаку собакой собак \r\n"
    "бежать бегу бежит бежим бегут бежал бежала \r\n"
    "лаять лаю лает лают лаял \r\n"
    "белый белая белое белые белого белой \r\n"
    "рыжий рыжая рыжее рыжие рыжего \r\n"
    "чёрный черный чёрная черная чёрные черные \r\n"
    "дом дома дому домом доме домов \r\n"
    "мыло мыла мылу мылом \r\n"
    "мыть мою моет моют мыл мыла мыло \r\n"
    "сталь стали сталью \r\n"
    "стать стану станет стали стал \r\n"
    "и \r\n"
    "а \r\n"
    "я \r\n"
    "в \r\n"
    "на \r\n";

// Builds the word-form archive from kDictionary; SetUpTestSuite reads it once for every test in
// the suite.
void writeWordsZip(const QString &path) {
    passage_fixture::writeWordsZip(path, kDictionary);
}

struct Query {
    // Lists 0 to 3 each become a filter, and the lines of list 4 are removed from each of them
    // before the search.
    QString lists[5];  // required, desired, undesired, excluding, ignored
};

// ---- the literal model ----------------------------------------------------

// A list line as the search takes it, written the slow way.
QString literalNormalise(QString line) {
    // Tabs become blanks, runs of blanks collapse to one, and both ends are stripped, so "  Кот \t
    // Рыжий  " becomes "Кот Рыжий".
    line.replace(u'\t', u' ');
    while (line.contains(QStringLiteral("  "))) line.replace(QStringLiteral("  "), QStringLiteral(" "));
    while (line.startsWith(u' ')) line.remove(0, 1);
    while (line.endsWith(u' ')) line.chop(1);
    return line;
}

QString literalListText(const QString &memo) {
    QStringList lines;
    // Every line is normalised and then lower-cased, so " КОТ" and "Кот" end up as the same line.
    for (const QString &line : platform::splitLines(memo)) lines.append(platform::lower(literalNormalise(line)));
    return platform::listText(lines);
}

// Row columns: 0 document, 1 character offset of the window's first word, 2 its word index, 3
// rating, 4 required, 5 desired and 6 undesired hits, and 7 to 9 the distinct forms hit from lists
// 0 to 2. The rows are sorted by falling rating and never number more than 100.
struct LiteralTable {
    std::vector<std::array<qint32, 10>> rows;
    // Replaced by the block size in LiteralSearch, so two windows of one document count as near
    // when they start fewer characters apart than a window has words.
    qint32 minDistance = 1000;
    bool addRequire = false;

    bool isNear(const std::array<qint32, 10> &row, qint32 d, qint32 c) const {
        // Only the new offset minus the row's offset is tested, so windows of one document scanned
        // in order are compared against rows that start before them.
        return row[0] == d && c - row[1] < minDistance;
    }

    void add(qint32 d, qint32 c, qint32 w, qint32 r, qint32 s, qint32 u) {
        // With addRequire, a window with 2 required hits and nothing else rates 2; without it, the
        // same window rates 0 and is dropped.
        const qint32 rating = s - u + (addRequire ? r : 0);
        if (rating <= 0) return;
        const std::array<qint32, 10> fresh{d, c, w, rating, r, s, u, 0, 0, 0};
        const int count = int(rows.size());
        if (count == 0) {
            rows.push_back(fresh);
            return;
        }
        // A rating at least equal to the lowest row's goes into the sorted part. k stops at the
        // first row that rates no higher, so the new row lands above the rows it equals.
        if (rating >= rows[count - 1][3]) {
            int k = 0;
            while (rows[k][3] > rating) ++k;
            for (int i = 0; i < k; ++i)
                if (isNear(rows[i], d, c)) return;
            // Only the first near row at or below k gives way; any other near rows further down
            // stay.
            for (int j = k; j < count; ++j)
                if (isNear(rows[j], d, c)) {
                    rows.erase(rows.begin() + j);
                    break;
                }
            rows.insert(rows.begin() + k, fresh);
            // An insert into a full table pushes out the lowest row.
            if (rows.size() > 100) rows.pop_back();
            return;
        }
        // A rating below every row is appended only while there is room and no row is near.
        if (count == 100) return;
        for (const auto &row : rows)
            if (isNear(row, d, c)) return;
        rows.push_back(fresh);
    }
};

// A slow model of the engine: each word is asked of every filter in turn, and each window's hits
// are summed afresh rather than carried from the window before.
class LiteralSearch {
public:
    LiteralSearch(const common::WordForms &forms, const Query &query, int blockSize, bool addRequire)
        : forms_(forms), blockSize_(blockSize) {
        const QString ignored = literalListText(query.lists[4]);
        for (int q = 0; q < 4; ++q) {
            // Ignored lines are removed from the list text before the phrases are reduced to
            // initial forms, so what is compared is the normalised line.
            filters_[q].setText(common::removeListedLines(literalListText(query.lists[q]), ignored));
            filters_[q].reduceToInitialForms(forms);
            filters_[q].prepare();
        }
        table.minDistance = blockSize;
        table.addRequire = addRequire;
    }

    void search(qint32 document, const QString &text) {
        common::SourceText source;
        source.setText(text);
        // normWords runs parallel to words, each entry the lower-cased initial form, which is what
        // columns 7 to 9 count.
        for (const QString &word : source.words) source.normWords.append(forms_.initialForm(platform::lower(word)));
        const qint32 n = source.wordCount;
        std::array<std::vector<int>, 4> flags;
        for (int q = 0; q < 4; ++q)
            for (qint32 k = 0; k < n; ++k)
                flags[q].push_back(filters_[q].phraseCount > 0 && filters_[q].find(source, k) >= 0 ? 1 : 0);
        const qint32 L = blockSize_;
        // A document shorter than one window gives no rows: "кот и" with a block of 3 gives
        // nothing.
        if (n >= L) {
            // Every start from 0 to n - L is a window, so windows overlap and slide one word at a
            // time.
            for (qint32 s = 0; s <= n - L; ++s) {
                std::array<qint32, 4> sum{};
                for (int q = 0; q < 4; ++q)
                    for (qint32 k = s; k < s + L; ++k) sum[q] += flags[q][k];
                // A window is offered only when the required list is empty or has a hit in it, and
                // only when no excluding hit falls in it.
                if ((filters_[0].phraseCount == 0 || sum[0] > 0) && sum[3] == 0)
                    table.add(document, source.wordStart[s], s, sum[0], sum[1], sum[2]);
            }
        }
        // Runs after all windows of the document are offered, so only rows that survived get their
        // distinct counts. Rows of earlier documents keep theirs.
        for (auto &row : table.rows) {
            if (row[0] != document) continue;
            for (int q = 0; q < 3; ++q) {
                QStringList found;
                for (qint32 k = row[2]; k < row[2] + L; ++k)
                    if (flags[q][k]) found.append(source.normWords[k]);
                // Sorting and then dropping neighbours that are equal leaves one entry for each
                // distinct form hit in the window.
                common::sortOrdinal(found);
                common::removeAdjacentDuplicates(found);
                row[7 + q] = qint32(found.size());
            }
        }
    }

    LiteralTable table;

private:
    const common::WordForms &forms_;
    common::StringFilter filters_[4];
    int blockSize_;
};

// ---- the engine as the program runs it -------------------------------------

struct EngineSearch {
    // The filters stay owned here; the scanner and PassageSearch are given pointers to them and to
    // results.
    common::StringFilter filters[4];
    common::SearchResults results;
    std::unique_ptr<PassageScanner> scanner;

    EngineSearch(const common::WordForms &forms, const Query &query, int blockSize, bool addRequire) {
        // prepareFilter takes the raw list and list 4 as its ignored lines, so the model's
        // normalising and removal are compared with the engine's own.
        for (int q = 0; q < 4; ++q) prepareFilter(filters[q], query.lists[q], query.lists[4], forms);
        results.init(blockSize);
        results.addRequire = addRequire;
        scanner = std::make_unique<PassageScanner>(
            forms, std::array<const common::StringFilter *, 4>{&filters[0], &filters[1], &filters[2], &filters[3]},
            results, blockSize);
    }

    // results.table is read column by column (table[c][i]) to rebuild rows in the literal table's
    // layout.
    std::vector<std::array<qint32, 10>> rows() const {
        std::vector<std::array<qint32, 10>> out;
        for (qint32 i = 0; i < results.count; ++i) {
            std::array<qint32, 10> row{};
            for (int c = 0; c < 10; ++c) row[c] = results.table[c][i];
            out.push_back(row);
        }
        return out;
    }
};

// Writes one line of numbers for each row, so a failed comparison shows the two tables side by
// side.
std::string describe(const std::vector<std::array<qint32, 10>> &rows) {
    std::string out;
    for (const auto &row : rows) {
        for (qint32 v : row) out += std::to_string(v) + " ";
        out += "\n";
    }
    return out;
}

class PassageScan : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir;
        const QString zipPath = dir_->filePath(QStringLiteral("words.zip"));
        writeWordsZip(zipPath);
        forms_ = new common::WordForms;
        forms_->init(zipPath);
        // A failed read stops the setup, and every test of the suite then fails.
        ASSERT_TRUE(forms_->read());
    }
    static void TearDownTestSuite() {
        delete forms_;
        delete dir_;
    }

    // Both searches over the same documents; the tables must agree. Returns
    // the number of rows.
    static int expectSame(const Query &query, const QStringList &documents, int blockSize, bool addRequire,
                          const std::string &label) {
        LiteralSearch literal(*forms_, query, blockSize, addRequire);
        EngineSearch engine(*forms_, query, blockSize, addRequire);
        for (int d = 0; d < documents.size(); ++d) {
            // Both searches see the same document numbers in the same order, since the table's
            // nearness and replacement depend on that order.
            literal.search(d, documents[d]);
            engine.scanner->searchText(d, documents[d]);
        }
        EXPECT_EQ(describe(engine.rows()), describe(literal.table.rows)) << label;
        return int(literal.table.rows.size());
    }

    static std::vector<std::array<qint32, 10>> engineRows(const Query &query, const QStringList &documents,
                                                          int blockSize, bool addRequire = false) {
        EngineSearch engine(*forms_, query, blockSize, addRequire);
        for (int d = 0; d < documents.size(); ++d) engine.scanner->searchText(d, documents[d]);
        return engine.rows();
    }

    static inline QTemporaryDir *dir_ = nullptr;
    static inline common::WordForms *forms_ = nullptr;
};

// ---- random documents and lists -----------------------------------------------

const QStringList kTextWords = {
    "кот", "Кота", "КОТУ", "коты", "пёс", "пса", "Псы", "собака", "собаку", "Собаки", "бежит", "бегу",
    "лает", "лают", "белый", "белая", "Рыжий", "рыжие", "черный", "чёрные", "дом", "дома", "мыло", "мыла",
    "моет", "стали", "сталь", "стал", "и", "а", "я", "в", "на", "слон", "Слон", "серо-буро", "42", "кот-баюн",
    "x_y", "ёж", "Ёж", "е"};
// Besides blanks, the separators hold tabs, no-break and narrow no-break spaces, dashes, quotes,
// brackets, an ellipsis and line breaks.
const QStringList kSeparators = {" ", " ", " ", ", ", ". ", "\r\n", "\r\n\r\n", " — ", "…", " «", "» ",
                                 "\t", "\u00A0", " (", ") ", "!", "?\r\n", "“", "”", "\u202F"};

QString randomText(std::mt19937 &rng, int words) {
    QString text;
    // One text in three opens with a separator.
    if (rng() % 3 == 0) text += kSeparators[rng() % kSeparators.size()];
    for (int i = 0; i < words; ++i) {
        text += kTextWords[rng() % kTextWords.size()];
        // The last word is followed by a separator only half the time, so some texts end in a
        // word.
        if (i + 1 < words || rng() % 2) text += kSeparators[rng() % kSeparators.size()];
    }
    return text;
}

QString randomList(std::mt19937 &rng, int maxLines) {
    // Gives 0 to maxLines lines, so an empty list occurs too.
    const int lines = int(rng() % (maxLines + 1));
    QString text;
    for (int i = 0; i < lines; ++i) {
        const int words = 1 + int(rng() % 3);
        QString line;
        if (rng() % 6 == 0) line += QStringLiteral(" ");
        for (int w = 0; w < words; ++w) {
            if (w > 0) line += rng() % 8 == 0 ? QStringLiteral(" \t ") : QStringLiteral(" ");
            // Picks from the first 24 words, or, one time in four, from indices 18 to 41, which
            // reach the words the dictionary lacks.
            line += kTextWords[rng() % 24 + (rng() % 4 == 0 ? 18 : 0)];
        }
        if (rng() % 6 == 0) line += QStringLiteral("  ");
        // One line in ten is emptied while keeping its line break, so empty list lines are
        // exercised.
        if (rng() % 10 == 0) line.clear();
        text += line;
        if (i + 1 < lines || rng() % 2) text += QStringLiteral("\r\n");
    }
    return text;
}

}  // namespace

TEST_F(PassageScan, MatchesTheLiteralSearchOnRandomDocuments) {
    // A fixed seed makes every run of the test draw the same cases.
    std::mt19937 rng(20240611);
    int withRows = 0, full = 0;
    for (int run = 0; run < 400; ++run) {
        Query query;
        // The required list is filled in only a third of the runs; otherwise every window without
        // an excluding hit is offered.
        query.lists[0] = rng() % 3 == 0 ? randomList(rng, 3) : QString();
        query.lists[1] = randomList(rng, 6);
        query.lists[2] = randomList(rng, 3);
        query.lists[3] = rng() % 2 ? randomList(rng, 2) : QString();
        query.lists[4] = rng() % 3 == 0 ? randomList(rng, 3) : QString();
        // Windows of 1 to 12 words.
        const int blockSize = 1 + int(rng() % 12);
        const bool addRequire = rng() % 2;
        QStringList documents;
        const int count = 1 + int(rng() % 30);
        for (int d = 0; d < count; ++d) documents.append(randomText(rng, int(rng() % 70)));
        const int rows = expectSame(query, documents, blockSize, addRequire, "run " + std::to_string(run));
        // Counts the runs that yield any rows and the runs that fill all 100.
        withRows += rows > 0;
        full += rows == 100;
    }
    // The cases must reach the interesting states of the table.
    EXPECT_GT(withRows, 200);
    // Without full tables the replacement and trimming rules would go untested.
    EXPECT_GT(full, 10);
}

TEST_F(PassageScan, MatchesTheLiteralSearchWhenTheTableOverflows) {
    // Many small documents with dense hits fill the 100 rows again and again.
    std::mt19937 rng(7);
    for (int run = 0; run < 20; ++run) {
        Query query;
        query.lists[1] = QStringLiteral("кот\r\nсобака\r\nпёс бежать\r\nдом");
        query.lists[2] = QStringLiteral("мыло");
        query.lists[3] = rng() % 2 ? QStringLiteral("слон") : QString();
        QStringList documents;
        for (int d = 0; d < 60; ++d) documents.append(randomText(rng, 20 + int(rng() % 60)));
        // Sixty documents dense with desired words always fill the table.
        EXPECT_EQ(expectSame(query, documents, 1 + int(rng() % 6), false, "run " + std::to_string(run)), 100);
    }
}

TEST_F(PassageScan, WindowCountsFollowTheWorkedExample) {
    Query query;
    query.lists[1] = QStringLiteral("кот");
    // Windows of 3 words at words 0, 1, 2 (offsets 0, 4, 6) with 2, 1, 1
    // hits. minDistance is 3 characters: "и кот и" enters below "кот и кот",
    // then the equal "кот и пёс", 2 characters later, replaces it.
    const auto rows = engineRows(query, {QStringLiteral("кот и кот и пёс")}, 3);
    ASSERT_EQ(rows.size(), 2u);
    // Rows are ordered by falling rating: "кот и кот" (offset 0, rating 2) first, then "кот и пёс"
    // (offset 6, rating 1).
    EXPECT_EQ(rows[0][1], 0);
    EXPECT_EQ(rows[0][3], 2);
    EXPECT_EQ(rows[1][1], 6);
    EXPECT_EQ(rows[1][3], 1);
}

TEST_F(PassageScan, DocumentOfExactlyOneWindow) {
    Query query;
    query.lists[1] = QStringLiteral("кот");
    // Three words are exactly one window of three; two words give none.
    EXPECT_EQ(engineRows(query, {QStringLiteral("кот и пёс")}, 3).size(), 1u);
    EXPECT_TRUE(engineRows(query, {QStringLiteral("кот и")}, 3).empty());
}

TEST_F(PassageScan, ExcludingHitVetoesTheWindow) {
    Query query;
    query.lists[1] = QStringLiteral("кот");
    query.lists[3] = QStringLiteral("слон");
    // A single excluding hit anywhere in the window vetoes it, even with three desired hits.
    EXPECT_TRUE(engineRows(query, {QStringLiteral("кот кот кот слон")}, 4).empty());
    EXPECT_EQ(engineRows(query, {QStringLiteral("кот кот кот пёс")}, 4).size(), 1u);
}

TEST_F(PassageScan, RequiredListDecidesWhichWindowsAreOffered) {
    Query query;
    query.lists[1] = QStringLiteral("кот");
    const QStringList documents = {QStringLiteral("кот кот кот кот")};
    EXPECT_EQ(engineRows(query, documents, 4).size(), 1u);
    query.lists[0] = QStringLiteral("собака");
    // Once the required list has phrases, a window with no required hit is never offered, however
    // many desired hits it has.
    EXPECT_TRUE(engineRows(query, documents, 4).empty());
}

TEST_F(PassageScan, RequiredHitsRateOnlyWithTheRatingOption) {
    Query query;
    query.lists[0] = QStringLiteral("собака");
    const QStringList documents = {QStringLiteral("собака и собаки")};
    // Without the option, required hits alone rate 0 and no row enters.
    EXPECT_TRUE(engineRows(query, documents, 3, false).empty());
    const auto rows = engineRows(query, documents, 3, true);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][3], 2);  // rating
    EXPECT_EQ(rows[0][4], 2);  // required hits
    EXPECT_EQ(rows[0][7], 1);  // one distinct form: собака
}

TEST_F(PassageScan, ShorterPhraseIsFoundAmongLongerOnesWithTheSameFirstWord) {
    Query query;
    query.lists[1] = QStringLiteral("а\r\nкот\r\nкот белый\r\nкот рыжий\r\nя");
    // The one window "кот черный" hits the one-word phrase "кот" even though the longer phrases
    // "кот белый" and "кот рыжий" start with the same word.
    const auto rows = engineRows(query, {QStringLiteral("кот черный")}, 2);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][5], 1);
}

TEST_F(PassageScan, DistinctWordsCountTheFirstWordsOfPhrases) {
    Query query;
    query.lists[1] = QStringLiteral("собака бежать\r\nсобака лаять\r\nкот");
    const auto rows = engineRows(query, {QStringLiteral("собака бежит и собака лает, коты котов")}, 7);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][5], 4);  // hits: two phrases and two cats
    EXPECT_EQ(rows[0][8], 2);  // distinct: собака, кот
}

TEST_F(PassageScan, PhraseRunningPastTheWindowCountsWhereItStarts) {
    Query query;
    query.lists[1] = QStringLiteral("белый кот");
    // The window "и белый" (word 1) holds the start of "белый кот"; the
    // window "белый кот" (word 2) the whole phrase; "дом и" nothing.
    const auto rows = engineRows(query, {QStringLiteral("дом и белый кот")}, 2);
    ASSERT_EQ(rows.size(), 2u);
    // Both windows rate 1. The window at word 2 (offset 6) comes later and is 2 characters past
    // the one at word 1 (offset 4), which is not below the minimum of 2, so it is not near and
    // enters above its equal.
    EXPECT_EQ(rows[0][2], 2);
    EXPECT_EQ(rows[1][2], 1);
    EXPECT_EQ(rows[1][5], 1);
}

TEST_F(PassageScan, ListLinesAreNormalisedBeforeTheSearch) {
    Query query;
    query.lists[1] = QStringLiteral("  Кот \t Рыжий  ");
    // After normalising and lower-casing, the line "  Кот \t Рыжий  " is the phrase "кот рыжий".
    EXPECT_EQ(engineRows(query, {QStringLiteral("кот рыжий")}, 2).size(), 1u);
}

TEST_F(PassageScan, IgnoredLinesDropWholeEqualLines) {
    // A line is dropped when it equals an ignored line once normalised and lower-cased, so "Кот "
    // goes too; each kept line ends in CR LF.
    EXPECT_EQ(criteriaText(QStringLiteral("кот\r\nКот \r\nкот рыжий\r\nпёс"), QStringLiteral("кот")),
              QStringLiteral("кот рыжий\r\nпёс\r\n"));
    Query query;
    query.lists[1] = QStringLiteral("кот\r\nКот\r\nкот рыжий");
    query.lists[4] = QStringLiteral(" КОТ");
    // The ignored line " КОТ" removes both "кот" and "Кот", leaving only "кот рыжий", which "кот и
    // кот" does not hold.
    EXPECT_TRUE(engineRows(query, {QStringLiteral("кот и кот")}, 3).empty());
    EXPECT_EQ(engineRows(query, {QStringLiteral("кот рыжий")}, 2).size(), 1u);
}

TEST_F(PassageScan, EmptyAndDelimiterOnlyTextsGiveNothing) {
    Query query;
    query.lists[1] = QStringLiteral("кот");
    // Even one-word windows find nothing in an empty text or in one made only of delimiters.
    EXPECT_TRUE(engineRows(query, {QString(), QStringLiteral(" ,.\r\n")}, 1).empty());
}

TEST_F(PassageScan, FilesAreConvertedAndRepairedAsTheProgramReadsThem) {
    // A hard-wrapped text: the repair joins the paragraph, which moves the
    // character offsets the table records.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("Дом и дом\r\nи кот\r\n\r\nпёс и кот.\r\nСлон").toUtf8());
    }
    Query query;
    query.lists[1] = QStringLiteral("кот");
    for (bool repair : {false, true}) {
        common::ConvertX converter;
        converter.setTempDir(dir.path());
        const QString text = converter.read(path);
        ASSERT_FALSE(text.isEmpty());
        LiteralSearch literal(*forms_, query, 2, false);
        // The model gets the repaired text from joinWrappedLines, while the engine repairs inside
        // searchFile; their rows must agree for both settings.
        literal.search(0, repair ? common::joinWrappedLines(text) : text);

        EngineSearch engine(*forms_, query, 2, false);
        common::ConvertX converter2;
        converter2.setTempDir(dir.path());
        // searchFile returns the word count: Дом, и, дом, и, кот, пёс, и, кот, Слон make 9 with or
        // without the repair, which moves only offsets.
        EXPECT_EQ(engine.scanner->searchFile(converter2, path, 0, repair), 9);
        EXPECT_EQ(describe(engine.rows()), describe(literal.table.rows)) << repair;
    }
}

TEST_F(PassageScan, MissingFileIsAnEmptyText) {
    QTemporaryDir dir;
    Query query;
    query.lists[1] = QStringLiteral("кот");
    EngineSearch engine(*forms_, query, 1, false);
    common::ConvertX converter;
    converter.setTempDir(dir.path());
    // A path that does not exist is read as an empty text: 0 words and no rows.
    EXPECT_EQ(engine.scanner->searchFile(converter, dir.filePath(QStringLiteral("нет.txt")), 0, true), 0);
    EXPECT_EQ(engine.results.count, 0);
}

TEST_F(PassageScan, ParallelSearchGivesTheSameTableAsOneDocumentAtATime) {
    QTemporaryDir dir;
    std::mt19937 rng(99);
    QStringList paths;
    for (int d = 0; d < 80; ++d) {
        const QString path = dir.filePath(QStringLiteral("d%1.txt").arg(d));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(randomText(rng, int(rng() % 400)).toUtf8());
        paths.append(path);
    }
    // A missing file is put at index 7, so the documents after it are numbered past it in both
    // searches, and run still counts it among the paths.
    paths.insert(7, dir.filePath(QStringLiteral("missing.txt")));
    Query query;
    query.lists[0] = QStringLiteral("кот\r\nпёс");
    query.lists[1] = QStringLiteral("собака бежать\r\nдом\r\nкот");
    query.lists[2] = QStringLiteral("мыло");
    query.lists[3] = QStringLiteral("слон рыжий");
    common::ConvertX converter;
    converter.setTempDir(dir.path());
    for (bool addRequire : {false, true}) {
        EngineSearch single(*forms_, query, 5, addRequire);
        // The reference table is built one file at a time, in path order, with the same converter.
        for (int d = 0; d < paths.size(); ++d) single.scanner->searchFile(converter, paths[d], d, true);
        ASSERT_GT(single.results.count, 50);
        for (int threads : {1, 3, 8}) {
            // A read-ahead budget of none and one of 1 MiB.
            for (qint64 ahead : {qint64(0), qint64(1) << 20}) {
                EngineSearch parallel(*forms_, query, 5, addRequire);
                PassageSearch search(*forms_, {&parallel.filters[0], &parallel.filters[1], &parallel.filters[2],
                                               &parallel.filters[3]},
                                     parallel.results, 5, converter, true, threads, ahead);
                std::vector<int> order;
                PassageSearch::Hooks hooks;
                // Records the order of rating: with any number of threads, documents must still be
                // rated in path order, once each.
                hooks.beforeDocument = [&](int i) { order.push_back(i); };
                EXPECT_EQ(search.run(paths, hooks), paths.size());
                EXPECT_EQ(describe(parallel.rows()), describe(single.rows())) << threads << " " << ahead;
                EXPECT_EQ(int(order.size()), paths.size());
                EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
            }
        }
    }
}

TEST_F(PassageScan, ParallelSearchStopsBetweenDocuments) {
    QTemporaryDir dir;
    std::mt19937 rng(5);
    QStringList paths;
    for (int d = 0; d < 30; ++d) {
        const QString path = dir.filePath(QStringLiteral("d%1.txt").arg(d));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(randomText(rng, 200).toUtf8());
        paths.append(path);
    }
    Query query;
    query.lists[1] = QStringLiteral("кот\r\nдом");
    common::ConvertX converter;
    converter.setTempDir(dir.path());
    EngineSearch single(*forms_, query, 4, false);
    for (int d = 0; d < 3; ++d) single.scanner->searchFile(converter, paths[d], d, true);

    EngineSearch parallel(*forms_, query, 4, false);
    PassageSearch search(*forms_, {&parallel.filters[0], &parallel.filters[1], &parallel.filters[2],
                                   &parallel.filters[3]},
                         parallel.results, 4, converter, true, 4);
    int done = 0;
    PassageSearch::Hooks hooks;
    // The stop is asked between documents; after the third is done the run ends and returns 3.
    hooks.stopRequested = [&] { return done == 3; };
    hooks.afterDocument = [&](int) { ++done; };
    EXPECT_EQ(search.run(paths, hooks), 3);
    EXPECT_EQ(describe(parallel.rows()), describe(single.rows()));
    // Three documents of 200 random words each give 600 words.
    EXPECT_EQ(search.words(), 600);
}

// ---- pieces, threads and failures ------------------------------------------------

namespace {

// Lines of random words with every kind of line end, leading blanks and tabs,
// trailing blanks and control characters, sentence ends and empty lines.
QString randomLines(std::mt19937 &rng, int lines) {
    // CR LF appears twice, so it is drawn more often than the other line ends.
    const QStringList ends = {"\r\n", "\r\n", "\n", "\r", "\r\n\r\n", "\n\n"};
    const QStringList tails = {"", "", "", ".", "?", "!", " ", "  \t", "\x01", ". ", "кот\x01", "\x0B"};
    const QStringList heads = {"", "", "", " ", "\t", "\x01", "  "};
    QString text;
    for (int i = 0; i < lines; ++i) {
        // One line in eight stays empty, leaving just its line end.
        if (rng() % 8 != 0) {
            text += heads[rng() % heads.size()];
            text += randomText(rng, int(rng() % 9));
            text += tails[rng() % tails.size()];
        }
        // The last line end is left out a third of the time, so some texts end without one.
        if (i + 1 < lines || rng() % 3 != 0) text += ends[rng() % ends.size()];
    }
    return text;
}

struct Prepared {
    // The word starts, word ids and flags of a prepared document, compared as plain vectors.
    std::vector<qint32> starts, ids;
    std::vector<quint8> flags;
};

Prepared prepareWith(const common::WordForms &forms, const SearchCriteria &criteria, const QString &text,
                     bool repair, qint64 pieceChars) {
    WordReducer reducer(forms, criteria);
    InlinePieceRunner runner;
    PreparedDocument document;
    // The pieces run on this thread through InlinePieceRunner; callers pass 1 << 30 as the piece
    // size for a text taken whole.
    DocumentPreparer(criteria, 3, false, repair, pieceChars).prepare(text, document, reducer, runner);
    return {document.wordStart, document.ids, document.flags};
}

// Documents of very different lengths: empty, a few words, many lines.
QStringList documentsOfManySizes(std::mt19937 &rng) {
    // An empty text, a single word, and a text made only of line breaks.
    QStringList documents = {QString(), QStringLiteral("кот"), QStringLiteral("\r\n\r\n")};
    for (int lines : {1, 5, 40, 300, 2000, 6000}) documents.append(randomLines(rng, lines));
    documents.append(randomText(rng, 1500));  // one long line
    // Shuffled so the long and short documents sit at random places in the path order.
    std::shuffle(documents.begin(), documents.end(), rng);
    return documents;
}

QStringList writeDocuments(const QTemporaryDir &dir, const QStringList &texts) {
    QStringList paths;
    for (int d = 0; d < texts.size(); ++d) {
        const QString path = dir.filePath(QStringLiteral("doc%1.txt").arg(d));
        QFile f(path);
        // An empty list on failure; callers check its size against the texts.
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(texts[d].toUtf8());
        paths.append(path);
    }
    return paths;
}

Query denseQuery() {
    Query query;
    query.lists[1] = QStringLiteral("кот\r\nсобака бежать\r\nдом\r\nпёс");
    query.lists[2] = QStringLiteral("мыло\r\nбелый");
    query.lists[3] = QStringLiteral("слон рыжий");
    return query;
}

}  // namespace

TEST_F(PassageScan, PiecesGiveTheWordsOfTheWholeText) {
    std::mt19937 rng(31);
    Query query;
    query.lists[1] = QStringLiteral("кот\r\nкот белый\r\nдом");
    common::StringFilter filters[4];
    for (int q = 0; q < 4; ++q) prepareFilter(filters[q], query.lists[q], QString(), *forms_);
    const SearchCriteria criteria({&filters[0], &filters[1], &filters[2], &filters[3]});
    for (int run = 0; run < 60; ++run) {
        const QString text = randomLines(rng, 1 + int(rng() % 40));
        const std::string label = "run " + std::to_string(run);

        // The repair in pieces gives the words of the library's repaired text,
        // at the same offsets, whatever the piece size.
        const QString repaired = common::joinWrappedLines(text);
        common::SourceText source;
        source.setText(repaired);
        const Prepared whole = prepareWith(*forms_, criteria, repaired, false, 1 << 30);
        // SourceText's wordStart holds one more entry than there are words, and that last one is
        // left out here.
        ASSERT_EQ(whole.starts, std::vector<qint32>(source.wordStart.begin(), source.wordStart.end() - 1)) << label;
        for (qint64 piece : {1, 2, 7, 40, 1 << 30}) {
            // Repair done piece by piece on the raw text must equal no repair on the text the
            // library has already repaired.
            const Prepared cut = prepareWith(*forms_, criteria, text, true, piece);
            EXPECT_EQ(cut.starts, whole.starts) << label << " piece " << piece;
            EXPECT_EQ(cut.ids, whole.ids) << label << " piece " << piece;
            EXPECT_EQ(cut.flags, whole.flags) << label << " piece " << piece;
        }
        // Without the repair the pieces end after a delimiter.
        const Prepared plain = prepareWith(*forms_, criteria, text, false, 1 << 30);
        // Only starts and ids are compared for these cuts.
        for (qint64 piece : {1, 3, 40}) {
            const Prepared cut = prepareWith(*forms_, criteria, text, false, piece);
            EXPECT_EQ(cut.starts, plain.starts) << label << " piece " << piece;
            EXPECT_EQ(cut.ids, plain.ids) << label << " piece " << piece;
        }
    }
}

namespace {

// Runs the pieces last first, as threads may finish them.
class BackwardsPieceRunner : public PieceRunner {
public:
    void run(WordReducer &own, qint64 count, const Piece &piece) override {
        // Pieces count - 1 down to 0, so each piece is cut before the one ahead of it.
        for (qint64 k = count - 1; k >= 0; --k) piece(own, k);
    }
};

}  // namespace

// A text taken over by the preparer gives its pages back as its pieces are
// cut, but the repair of a piece looks at the whole first line of the next
// one (does it hold anything but blanks and control characters?): that line
// stays readable until the piece before it is cut, in whatever order the
// pieces run. Here the line after the first cut is pages of control
// characters with a word in their middle, so it does not start a paragraph.
TEST_F(PassageScan, PiecesCutInAnyOrderSeeTheFirstLineOfTheNext) {
    Query query;
    query.lists[1] = QStringLiteral("кот\r\nдом");
    common::StringFilter filters[4];
    for (int q = 0; q < 4; ++q) prepareFilter(filters[q], query.lists[q], QString(), *forms_);
    const SearchCriteria criteria({&filters[0], &filters[1], &filters[2], &filters[3]});
    // 375 copies of two words, trimmed, so the first line ends in a word and not in a blank.
    const QString first = QStringLiteral("кот дом ").repeated(375).trimmed();  // ends in a word
    // The second line is 6000 control characters, a word, then 6000 more, so its start is the same
    // kind of character whatever its length.
    const QString text = first + QStringLiteral("\r\n") + QString(6000, QChar(1)) + QStringLiteral("кот") +
                         QString(6000, QChar(1)) + QStringLiteral("\r\n") +
                         QStringLiteral("дом и кот\r\n").repeated(400);
    const Prepared whole = prepareWith(*forms_, criteria, text, true, 1 << 30);
    // The first size cuts exactly at the end of the first line; 3000 and 8000 fall inside or just
    // past the long second line.
    for (qint64 pieceChars : {qint64(first.size()), qint64(3000), qint64(8000)}) {
        QString own = text;
        own.detach();  // the preparer's alone, so its pages may go back
        WordReducer reducer(*forms_, criteria);
        BackwardsPieceRunner runner;
        PreparedDocument document;
        // The text is moved in, so its pages can go back while later pieces still need the next
        // piece's first line.
        DocumentPreparer(criteria, 3, false, true, pieceChars).prepare(std::move(own), document, reducer, runner);
        EXPECT_EQ(document.wordStart, whole.starts) << pieceChars;
        EXPECT_EQ(document.ids, whole.ids) << pieceChars;
    }
}

// The threads of a search meet words in any order and ask the shared cache
// only for words they meet first: every reducer must still give each word the
// number a reducer of its own gives it.
TEST_F(PassageScan, ReducersSharingACacheGiveTheNumbersOfOneAlone) {
    std::mt19937 rng(47);
    Query query = denseQuery();
    query.lists[0] = QStringLiteral("стали\r\nлает");
    common::StringFilter filters[4];
    for (int q = 0; q < 4; ++q) prepareFilter(filters[q], query.lists[q], QString(), *forms_);
    const SearchCriteria criteria({&filters[0], &filters[1], &filters[2], &filters[3]});
    SharedWordCache shared;
    // Two reducers share one cache; a third, built alone on each pass, gives the numbers they must
    // match.
    WordReducer first(*forms_, criteria, &shared), second(*forms_, criteria, &shared);
    for (int run = 0; run < 200; ++run) {
        // Known words in every case, and words no dictionary holds.
        QString text = randomText(rng, 1 + int(rng() % 30));
        // Words such as "слово123" are in no dictionary, so the cache must also number unknown
        // words in the same way.
        for (int k = 0; k < 3; ++k) text += QStringLiteral(" слово%1").arg(rng() % 500);
        WordReducer alone(*forms_, criteria);
        std::vector<qint32> aloneStarts, aloneIds, starts, ids;
        alone.addWords(text, 0, text.size(), aloneStarts, aloneIds);
        (rng() % 2 ? first : second).addWords(text, 0, text.size(), starts, ids);
        EXPECT_EQ(starts, aloneStarts) << "run " << run;
        EXPECT_EQ(ids, aloneIds) << "run " << run;
    }
}

// Words with one hash share a shard and its probe sequence; each keeps its
// own number, the first number added stays, and the shard grows past its
// first table without losing any.
TEST(SharedWordCache, WordsWithOneHashKeepTheirOwnNumbers) {
    SharedWordCache cache;
    // One hash for several words, so they collide in one shard.
    const quint32 hash = 12345;
    EXPECT_EQ(cache.find(u"кот", hash), -1);
    cache.add(u"кот", hash, 7);
    cache.add(u"кот", hash, 9);  // a second thread, too late
    // The empty word is a key like any other and keeps its number 0.
    cache.add(u"", hash, 0);
    EXPECT_EQ(cache.find(u"кот", hash), 7);
    EXPECT_EQ(cache.find(u"кота", hash), -1);
    EXPECT_EQ(cache.find(u"", hash), 0);
    // Odd k share the one hash and even k spread as k * 64; 3000 adds force the shard past its
    // first table.
    for (int k = 0; k < 3000; ++k) cache.add(QStringLiteral("w%1").arg(k), k % 2 ? hash : quint32(k) * 64, k);
    for (int k = 0; k < 3000; ++k)
        EXPECT_EQ(cache.find(QStringLiteral("w%1").arg(k), k % 2 ? hash : quint32(k) * 64), k) << k;
    EXPECT_EQ(cache.find(u"кот", hash), 7);
}

TEST_F(PassageScan, RepairedTextsMatchTheLiteralSearch) {
    std::mt19937 rng(77);
    for (int run = 0; run < 40; ++run) {
        Query query = denseQuery();
        // One run in three also has a required list.
        if (run % 3 == 0) query.lists[0] = QStringLiteral("собака");
        QStringList documents;
        for (int d = 0; d < 6; ++d) documents.append(randomLines(rng, int(rng() % 30)));
        const int blockSize = 1 + int(rng() % 20);
        const bool addRequire = rng() % 2;
        LiteralSearch literal(*forms_, query, blockSize, addRequire);
        EngineSearch engine(*forms_, query, blockSize, addRequire);
        QTemporaryDir dir;
        const QStringList paths = writeDocuments(dir, documents);
        common::ConvertX converter;
        converter.setTempDir(dir.path());
        for (int d = 0; d < documents.size(); ++d) {
            // Each document is read by the converter and repaired by joinWrappedLines before the
            // model sees it, as searchFile does with the repair on.
            literal.search(d, common::joinWrappedLines(converter.read(paths[d])));
            engine.scanner->searchFile(converter, paths[d], d, true);
        }
        EXPECT_EQ(describe(engine.rows()), describe(literal.table.rows)) << "run " << run;
    }
}

TEST_F(PassageScan, ParallelSearchMatchesOnDocumentsOfManySizes) {
    std::mt19937 rng(2024);
    QTemporaryDir dir;
    QStringList texts = documentsOfManySizes(rng);
    // One document longer than the largest window.
    texts.insert(3, QStringList(100500, QStringLiteral("кот и дом, мыло. пёс")).join(u' ').left(1200000));
    const QStringList paths = writeDocuments(dir, texts);
    ASSERT_EQ(paths.size(), texts.size());
    common::ConvertX converter;
    converter.setTempDir(dir.path());
    for (int blockSize : {100, 1000, 100000}) {
        for (bool repair : {true, false}) {
            // The rating option is on only for blocks of 1000, so both settings meet documents of
            // every size.
            const bool addRequire = blockSize == 1000;
            EngineSearch single(*forms_, denseQuery(), blockSize, addRequire);
            for (int d = 0; d < paths.size(); ++d) single.scanner->searchFile(converter, paths[d], d, repair);
            ASSERT_GT(single.results.count, 0) << blockSize;
            for (int threads : {1, 3, 8}) {
                // Pieces of several pages give their text back as they are cut.
                for (qint64 pieceChars : {qint64(300), qint64(6000), DocumentPreparer::kPieceChars}) {
                    EngineSearch parallel(*forms_, denseQuery(), blockSize, addRequire);
                    PassageSearch search(*forms_, {&parallel.filters[0], &parallel.filters[1],
                                                   &parallel.filters[2], &parallel.filters[3]},
                                         parallel.results, blockSize, converter, repair, threads);
                    search.setPieceChars(pieceChars);
                    // Empty hooks: the texts are read by the converter given to PassageSearch.
                    EXPECT_EQ(search.run(paths, {}), paths.size());
                    EXPECT_EQ(describe(parallel.rows()), describe(single.rows()))
                        << blockSize << " " << repair << " " << threads << " " << pieceChars;
                }
            }
        }
    }
}

TEST_F(PassageScan, FailureInAHelperEndsOnlyThatDocument) {
    std::mt19937 rng(8);
    QTemporaryDir dir;
    QStringList texts;
    for (int d = 0; d < 12; ++d) texts.append(randomLines(rng, 30));
    // At 3000 lines, with pieces of 500 characters, this document is prepared in many pieces.
    texts[4] = randomLines(rng, 3000);  // searched in pieces
    const QStringList paths = writeDocuments(dir, texts);
    common::ConvertX converter;
    converter.setTempDir(dir.path());
    // Documents 2 and 7 throw in readText, so the reference search skips them and the parallel
    // table must match it without them.
    const QSet<int> failing = {2, 7};

    EngineSearch single(*forms_, denseQuery(), 5, false);
    for (int d = 0; d < paths.size(); ++d)
        if (!failing.contains(d)) single.scanner->searchFile(converter, paths[d], d, true);

    for (int threads : {1, 4}) {
        EngineSearch parallel(*forms_, denseQuery(), 5, false);
        PassageSearch search(*forms_, {&parallel.filters[0], &parallel.filters[1], &parallel.filters[2],
                                       &parallel.filters[3]},
                             parallel.results, 5, converter, true, threads);
        search.setPieceChars(500);
        PassageSearch::Hooks hooks;
        hooks.readText = [&](common::ConvertX &c, const QString &path) -> QString {
            const int index = int(paths.indexOf(path));
            // Both an allocation failure and any other exception end only their own document; run
            // still counts all 12.
            if (index == 2) throw std::bad_alloc();
            if (index == 7) throw std::runtime_error("broken");
            return c.read(path);
        };
        EXPECT_EQ(search.run(paths, hooks), paths.size());
        EXPECT_EQ(describe(parallel.rows()), describe(single.rows())) << threads;
    }
}

TEST_F(PassageScan, ReadAheadCountsWhatDocumentsExpandTo) {
    // Tiny files whose texts are large: once read, a text fills the budget,
    // so no more than the document rated next and one more are read ahead.
    QTemporaryDir dir;
    const QStringList paths = writeDocuments(dir, QStringList(30, QStringLiteral("кот")));
    ASSERT_EQ(paths.size(), 30);
    const QString big = QStringList(100000, QStringLiteral("кот дом")).join(u' ');  // 1.6 MB

    Query query;
    query.lists[1] = QStringLiteral("кот");
    EngineSearch parallel(*forms_, query, 100, false);
    common::ConvertX converter;
    converter.setTempDir(dir.path());
    PassageSearch search(*forms_, {&parallel.filters[0], &parallel.filters[1], &parallel.filters[2],
                                   &parallel.filters[3]},
                         parallel.results, 100, converter, true, 8, qint64(1) << 20);
    std::atomic<int> rated{0}, mostAhead{0};
    PassageSearch::Hooks hooks;
    hooks.readText = [&](common::ConvertX &, const QString &path) {
        // Past the start, when every helper may have begun a document before
        // any text was counted.
        const int index = int(paths.indexOf(path));
        // How far the document being read runs past the last one rated.
        const int ahead = index - rated.load();
        int seen = mostAhead.load();
        // Raises the highest value seen without losing a race with other helpers; the first ten
        // documents are left out.
        while (index >= 10 && ahead > seen && !mostAhead.compare_exchange_weak(seen, ahead)) {
        }
        return big;
    };
    hooks.afterDocument = [&](int index) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the helpers could run far ahead
        // Marks the documents up to this one as rated, for the readers to compare against.
        rated = index + 1;
    };
    EXPECT_EQ(search.run(paths, hooks), 30);
    // Each text is 100000 copies of two words, 200000 words, whatever the file holds.
    EXPECT_EQ(search.words(), 30 * 200000);
    // The rated count seen here may lag one document behind.
    EXPECT_LE(mostAhead.load(), 3);
}

TEST_F(PassageScan, StopWhileADocumentIsPreparedEndsBeforeIt) {
    std::mt19937 rng(12);
    QTemporaryDir dir;
    QStringList texts;
    for (int d = 0; d < 5; ++d) texts.append(randomText(rng, 300));
    const QStringList paths = writeDocuments(dir, texts);
    Query query;
    query.lists[1] = QStringLiteral("кот\r\nдом");
    common::ConvertX converter;
    converter.setTempDir(dir.path());
    EngineSearch single(*forms_, query, 4, false);
    single.scanner->searchFile(converter, paths[0], 0, true);

    EngineSearch parallel(*forms_, query, 4, false);
    PassageSearch search(*forms_, {&parallel.filters[0], &parallel.filters[1], &parallel.filters[2],
                                   &parallel.filters[3]},
                         parallel.results, 4, converter, true, 2);
    std::atomic<bool> waiting{false}, stop{false};
    PassageSearch::Hooks hooks;
    // Set only while the search is about to rate document 1, so the reader of document 1 waits
    // until then.
    hooks.beforeDocument = [&](int index) { waiting = index == 1; };
    hooks.readText = [&](common::ConvertX &c, const QString &path) {
        // The second document takes long to read; the stop comes while the
        // search waits for it.
        if (path == paths[1]) {
            while (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            stop = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        return c.read(path);
    };
    hooks.stopRequested = [&] { return stop.load(); };
    // The stop comes before document 1 is rated, so only document 0 is counted and only its rows
    // are kept.
    EXPECT_EQ(search.run(paths, hooks), 1);
    EXPECT_EQ(describe(parallel.rows()), describe(single.rows()));
}

// A search asked to use every core counts its rating thread among them, and
// a long text that one of its helpers reads gets no threads of its own while
// the helpers keep the cores busy: the search never runs more threads than
// there are cores. The reading is watched from its abort check, which the
// reader asks between its pieces while its own helpers run.
TEST_F(PassageScan, SearchAndItsReadersTogetherKeepToTheCores) {
    // threadsNow gives 0 when it cannot read the thread count, and the test is then skipped.
    if (threadsNow() == 0) GTEST_SKIP() << "no /proc/self/status";
    const int cores = platform::allCores();
    std::mt19937 rng(31);
    QTemporaryDir dir;
    QStringList texts;
    for (int d = 0; d < 2 * cores + 2; ++d) texts.append(randomLines(rng, 20));
    QString line = QStringLiteral("кот бежать домой, собака белый дом.\r\n");
    // Enough copies of the line to pass 9 MiB at two bytes per character.
    texts[1] = line.repeated(int((qint64(9) << 20) / (line.size() * 2)) + 1);  // read in pieces
    const QStringList paths = writeDocuments(dir, texts);
    common::ConvertX converter;
    converter.setTempDir(dir.path());

    EngineSearch parallel(*forms_, denseQuery(), 5, false);
    PassageSearch search(*forms_, {&parallel.filters[0], &parallel.filters[1], &parallel.filters[2],
                                   &parallel.filters[3]},
                         parallel.results, 5, converter, true, cores);
    std::atomic<int> most{0};
    PassageSearch::Hooks hooks;
    hooks.readText = [&](common::ConvertX &, const QString &path) -> QString {
        common::ReadTextFile reader;
        // The abort check records the highest thread count it has seen and returns false, so the
        // reading always goes on.
        reader.setAbortCheck([&] {
            int now = threadsNow(), seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            return false;
        });
        return reader.read(path);
    };
    // The count before the run, so only the threads the search adds are measured.
    const int before = threadsNow();
    most = before;
    EXPECT_EQ(search.run(paths, hooks), paths.size());
    EXPECT_GT(search.words(), 500000);
    // Besides this thread, which rates: helpers and reading threads.
    EXPECT_LE(most.load() - before, cores - 1);
}
