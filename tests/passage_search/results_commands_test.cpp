// The results tab's commands over a real grid, with the desktop's dialogs,
// messages, clipboard and shell replaced.

#include "passage_search/engine/search_session.h"
#include "passage_search/engine/result_file.h"
#include "passage_search/ui/results_commands.h"
#include "platform/ui/fake_desktop.h"
#include "platform/ui/grid_adapter.h"

#include "tests/support/file_fixture.h"
#include "tests/support/qt_app.h"

#include <QAction>
#include <QCryptographicHash>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTableWidget>

#include <functional>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace marlowick;
using platform::FakeDesktop;

namespace {

using test_support::testApp;

// Returns a marker instead of empty bytes when the file cannot be opened, so a file that was never
// written never matches an expected content, not even an empty one.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Opening with WriteOnly truncates the file, so the loops below can rewrite the same path for each
// case and never read leftovers from the case before.
void writeAll(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// What a saved result file carries after the tenth field of its first line.
QByteArray stampFor(const QByteArray &companion) {
    // toHex gives 64 lower-case hex digits for a SHA-256 digest, so a stamp is a TAB, the
    // 17-character label and those digits: 18 bytes of prefix, then the digest. The damaged-stamp
    // test cuts it at byte 18 for that reason.
    return "\twordslist-sha256:" + QCryptographicHash::hash(companion, QCryptographicHash::Sha256).toHex();
}

// Builds the ten fields of one result row: path first, type second and rating fourth. The rest are
// fixed, so only path and rating tell rows apart.
QStringList resultRow(const QString &path, int rating) {
    return {path, QStringLiteral(".TXT"), QStringLiteral("10"), QString::number(rating), QStringLiteral("1"),
            QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")};
}

// Each test gets a fresh grid, command object and temporary folder. ResultsCommands sees the
// table, the document list and the word list only through the pointers and callbacks set in SetUp.
class ResultsCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        // The window is the table's parent and owns it; the adapter only wraps the pointer.
        table = new QTableWidget(&window);
        grid = std::make_unique<platform::GridAdapter>(table);
        // Eleven headers give a numbering column before the ten fields. That is why cell(0, r)
        // reads a row number, while rows() returns fields starting from the path.
        grid->setHeaders(QStringList(11, QStringLiteral("h")));
        grid->clear();
        ResultsCommands::Window w;
        w.window = &window;
        w.results = grid.get();
        // Counting calls lets tests check when the current passage is shown: once after an open
        // that loads rows, never on navigation or on a refused open.
        w.showCurrentResult = [this] { ++shown; };
        // The document list lives in the fixture, so a test can fill it before
        // deleteFileEverywhere and read back what the command stored through setDocuments.
        w.documents = [this] { return documents; };
        w.setDocuments = [this](const common::DocumentRows &rows) { documents = rows; };
        w.resultWords = &session.resultWords;
        commands = std::make_unique<ResultsCommands>(w);
        // Starts every test with an empty word list, whatever the session held after construction.
        session.resultWords.clear();
    }

    void TearDown() override { session.resultWords.clear(); }

    // Takes field 0 of each row from rows(), which is the path, not the numbering column.
    QStringList paths() const {
        QStringList out;
        for (const QStringList &row : grid->rows()) out.append(row.value(0));
        return out;
    }

    // Declared before window so the application exists when the QWidget member is built; members
    // are constructed in declaration order.
    QApplication &app = testApp();  // before any widget
    QTemporaryDir dir;
    FakeDesktop desktop;
    SearchSession session;
    QWidget window;
    QTableWidget *table;
    std::unique_ptr<platform::GridAdapter> grid;
    std::unique_ptr<ResultsCommands> commands;
    common::DocumentRows documents;
    int shown = 0;
};

}  // namespace

TEST_F(ResultsCommandsTest, SavingAnEmptyTableIsRefused) {
    // With no rows, save shows exactly one message and never asks for a file name.
    commands->save();
    EXPECT_EQ(desktop.messageTexts(), QStringList{QStringLiteral("Таблица результатов пуста!")});
    EXPECT_TRUE(desktop.fileRequests.isEmpty());
}

TEST_F(ResultsCommandsTest, SaveAndOpenRoundTripWithTheCompanion) {
    grid->setRows({resultRow("/d/a.txt", 9), resultRow("/d/b.txt", 4)});
    session.resultWords = QStringList{"кот", "пёс"};
    const QString chosen = dir.filePath(QStringLiteral("итог"));
    // The fake dialog answers the next file request with this name, which has no ending yet.
    desktop.fileAnswers.append(FakeDesktop::accept(chosen));
    commands->save();
    ASSERT_EQ(desktop.fileRequests.size(), 1);
    EXPECT_EQ(desktop.fileRequests[0].kind, platform::FileDialogKind::Save);
    // The filter is written as description|pattern pairs.
    EXPECT_EQ(desktop.fileRequests[0].filter, QStringLiteral("Результаты поисков (*.result)|*.result|Все файлы (*.*)|*.*"));
    const QString saved = chosen + ".result";
    // The request carries a callback that maps the chosen name to the name actually written, here
    // with ".result" appended.
    ASSERT_TRUE(desktop.fileRequests[0].savedName);   // the dialog asks about the file really written
    EXPECT_EQ(desktop.fileRequests[0].savedName(chosen, 0), saved);
    // Expected companion: a UTF-8 byte order mark, then each word on its own CRLF-ended line, in
    // session order.
    const QByteArray companion("\xEF\xBB\xBF\xD0\xBA\xD0\xBE\xD1\x82\r\n"
                               "\xD0\xBF\xD1\x91\xD1\x81\r\n");
    EXPECT_EQ(readAll(saved + ".wordslist"), companion);
    // Only the first row carries the stamp after its tenth field; the second row ends at its tenth
    // field.
    EXPECT_EQ(readAll(saved), "\xEF\xBB\xBF/d/a.txt\t.TXT\t10\t9\t1\t2\t0\t1\t1\t0" + stampFor(companion) +
                                  "\r\n/d/b.txt\t.TXT\t10\t4\t1\t2\t0\t1\t1\t0\r\n");
    EXPECT_EQ(commands->lastFileName(), saved);

    grid->clear();
    session.resultWords.clear();
    desktop.fileAnswers.append(FakeDesktop::accept(saved));
    commands->open();
    EXPECT_EQ(grid->rows(), QList<QStringList>({resultRow("/d/a.txt", 9), resultRow("/d/b.txt", 4)}));
    // Numbering is rebuilt on open: the numbering cell of row 2 holds "2".
    EXPECT_EQ(grid->cell(0, 2), QStringLiteral("2"));
    // Rows are counted from 1, so an open leaves the first row current.
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(session.resultWords, QStringList({"кот", "пёс"}));
    EXPECT_EQ(shown, 1);
}

TEST_F(ResultsCommandsTest, OpeningWithoutACompanionKeepsTheWordList) {
    const QString path = dir.filePath(QStringLiteral("r.result"));
    // LF endings, no byte order mark and a missing final line end are all accepted. Rows shorter
    // than ten fields get empty cells.
    writeAll(path, "/a\t.TXT\t1\n/b\t.DOC");
    session.resultWords = QStringList{"дом"};
    desktop.fileAnswers.append(FakeDesktop::accept(path));
    commands->open();
    EXPECT_EQ(paths(), QStringList({"/a", "/b"}));
    // cell takes column, then row. Row "/a" has three fields, so column 3 holds its third field
    // "1" and column 4 is empty.
    EXPECT_EQ(grid->cell(3, 1), QStringLiteral("1"));
    EXPECT_EQ(grid->cell(4, 1), QString());
    // With no companion beside the file, the session's word list stays as it was.
    EXPECT_EQ(session.resultWords, QStringList{"дом"});
}

TEST_F(ResultsCommandsTest, FileWithOnlyAByteOrderMarkIsEmpty) {
    grid->setRows({resultRow("/keep", 1)});
    const QString path = dir.filePath(QStringLiteral("empty.result"));
    // Only a byte order mark counts as empty. The open gives the empty-file message, keeps the
    // table and shows nothing.
    writeAll(path, "\xEF\xBB\xBF");
    desktop.fileAnswers.append(FakeDesktop::accept(path));
    commands->open();
    EXPECT_EQ(desktop.messageTexts(), QStringList{QStringLiteral("Пустой файл!")});
    EXPECT_EQ(paths(), QStringList{"/keep"});
    EXPECT_EQ(shown, 0);
}

// A result file that cannot be read is reported with a Russian reason and
// leaves the table as it was: a folder, a FIFO, a missing file, a name below
// a file.
TEST_F(ResultsCommandsTest, UnreadableResultFileIsReportedInRussian) {
    grid->setRows({resultRow("/keep", 1)});
    const QString plain = dir.filePath(QStringLiteral("plain.result"));
    writeAll(plain, "/a\t.TXT");
    const QString pipe = dir.filePath(QStringLiteral("pipe.result"));
    // mkfifo must succeed, or the FIFO case would quietly test a missing file instead.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Four paths: the temporary folder itself, the FIFO, a name that does not exist, and a name
    // below a regular file, which no open can reach.
    const QString cases[] = {dir.path(), pipe, dir.filePath(QStringLiteral("нет.result")),
                             plain + QStringLiteral("/r.result")};
    for (const QString &path : cases) {
        // Messages are cleared for each case, so the size check counts only the reports of this
        // open.
        desktop.messages.clear();
        desktop.fileAnswers.append(FakeDesktop::accept(path));
        commands->open();
        ASSERT_EQ(desktop.messages.size(), 1) << path.toStdString();
        const QString reason = desktop.messages.constFirst().text;
        EXPECT_FALSE(reason.trimmed().isEmpty()) << path.toStdString();
        // Any ASCII letter fails the case. The reason must therefore be built from the program's
        // own wording, not passed through from a Latin-lettered error text.
        EXPECT_FALSE(reason.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
            << path.toStdString() << ": " << reason.toStdString();
        EXPECT_EQ(paths(), QStringList{"/keep"});
    }
    EXPECT_EQ(shown, 0);
}

TEST_F(ResultsCommandsTest, NavigationBeepsAtBothEnds) {
    grid->setRows({resultRow("/a", 3), resultRow("/b", 2), resultRow("/c", 1)});
    grid->setCurrentRow(1);
    // From the first of three rows, stepping back cannot move and adds one exclamation beep.
    commands->previousRecord();
    EXPECT_EQ(desktop.beeps, QList<platform::BeepKind>{platform::BeepKind::Exclamation});
    commands->nextRecord();
    commands->nextRecord();
    EXPECT_EQ(grid->currentRow(), 3);
    // Past the last row a second beep is added, taking the count from 1 to 2, and the row stays at
    // 3.
    commands->nextRecord();
    EXPECT_EQ(desktop.beeps.size(), 2);
    commands->firstRecord();
    EXPECT_EQ(grid->currentRow(), 1);
    commands->lastRecord();
    EXPECT_EQ(grid->currentRow(), 3);
    commands->previousRecord();
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(shown, 0);  // moving never shows the passage
}

TEST_F(ResultsCommandsTest, CopyCommandsPutTextOnTheClipboard) {
    grid->setRows({resultRow("/книги/роман/глава.txt", 1)});
    grid->setCurrentRow(1);
    commands->copyFullPath();
    EXPECT_EQ(desktop.clipboardText, QStringLiteral("/книги/роман/глава.txt"));
    commands->copyFileName();
    EXPECT_EQ(desktop.clipboardText, QStringLiteral("глава.txt"));
    commands->copyFolderName();
    // The folder name has no trailing separator.
    EXPECT_EQ(desktop.clipboardText, QStringLiteral("/книги/роман"));
}

TEST_F(ResultsCommandsTest, OpenAndShowOnlyExistingFilesThroughTheShell) {
    const QString path = dir.filePath(QStringLiteral("есть.txt"));
    writeAll(path, "x");
    grid->setRows({resultRow(path, 2), resultRow(dir.filePath(QStringLiteral("нет.txt")), 1)});
    grid->setCurrentRow(1);
    // The file in row 1 exists. Opening sends its own URL to the shell, and showing sends the URL
    // of the folder that holds it.
    commands->openInAssociatedProgram();
    commands->showInFileManager();
    ASSERT_EQ(desktop.openedUrls.size(), 2);
    EXPECT_EQ(desktop.openedUrls[0], QUrl::fromLocalFile(path));
    EXPECT_EQ(desktop.openedUrls[1], QUrl::fromLocalFile(dir.path()));
    // The file in row 2 was never written, so neither command adds a URL and the count stays at 2.
    grid->setCurrentRow(2);
    commands->openInAssociatedProgram();
    commands->showInFileManager();
    EXPECT_EQ(desktop.openedUrls.size(), 2);
}

TEST_F(ResultsCommandsTest, DeleteCommandsKeepTheNumbering) {
    grid->setRows({resultRow("/a", 5), resultRow("/x", 4), resultRow("/b", 3), resultRow("/x", 2),
                   resultRow("/c", 1)});
    // Row 5 holds /c, the last row, so removing it cannot shift any other row.
    grid->setCurrentRow(5);
    commands->deleteRecord();
    EXPECT_EQ(paths(), QStringList({"/a", "/x", "/b", "/x"}));
    // After the last row goes, the other four keep their numbers: row 4 still reads "4".
    EXPECT_EQ(grid->cell(0, 4), QStringLiteral("4"));
    grid->setCurrentRow(2);
    // Row 2 holds /x. Deleting the file drops every row with that path, here rows 2 and 4, and
    // renumbers the rest to 1 and 2.
    commands->deleteFileFromResults();
    EXPECT_EQ(paths(), QStringList({"/a", "/b"}));
    EXPECT_EQ(grid->cell(0, 2), QStringLiteral("2"));

    // Row 2 is now /b. Deleting everywhere removes the row and the matching entry in the document
    // list, and keeps the other entries in their order.
    documents = {{"/b", ".B", ""}, {"/a", ".A", "1"}, {"/z", "", ""}};
    grid->setCurrentRow(2);
    commands->deleteFileEverywhere();
    EXPECT_EQ(paths(), QStringList({"/a"}));
    ASSERT_EQ(documents.size(), 2);
    EXPECT_EQ(documents[0].path, "/a");
    EXPECT_EQ(documents[1].path, "/z");

    grid->setCurrentRow(1);
    commands->deleteRecord();
    EXPECT_TRUE(grid->isEmpty());
    // Once the last row is gone, the numbering cell of row 1 is emptied too.
    EXPECT_EQ(grid->cell(0, 1), QString());
}

TEST_F(ResultsCommandsTest, SortsAndReverse) {
    // Ratings are 9, 120 and 35. Compared as text they would order "9", "35", "120", so the
    // expected /b, /c, /a shows the rating sort is numeric and descending.
    grid->setRows({resultRow("/a", 9), resultRow("/b", 120), resultRow("/c", 35)});
    commands->sort(ResultSort::Rating);
    EXPECT_EQ(paths(), QStringList({"/b", "/c", "/a"}));
    // Sorting renumbers the rows from 1.
    EXPECT_EQ(grid->cell(0, 1), QStringLiteral("1"));
    commands->reverse();
    EXPECT_EQ(paths(), QStringList({"/a", "/c", "/b"}));
    commands->sort(ResultSort::Name);
    EXPECT_EQ(paths(), QStringList({"/a", "/b", "/c"}));
}

TEST_F(ResultsCommandsTest, ClearEmptiesEveryCell) {
    grid->setRows({resultRow("/a", 9), resultRow("/b", 1)});
    commands->clear();
    EXPECT_TRUE(grid->isEmpty());
    EXPECT_EQ(grid->cell(0, 1), QString());
}

TEST_F(ResultsCommandsTest, ContextMenuItemsAndGroups) {
    QMenu *menu = commands->createContextMenu(&window);
    QStringList items;
    // Separators are recorded as "-" so the groups show in the expected list.
    for (QAction *a : menu->actions()) items.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(items, QStringList({
        "Открыть в связанном приложении", "-", "Показать в проводнике", "-",
        "Копировать в буфер обмена полный путь", "Копировать в буфер обмена имя файла",
        "Копировать в буфер обмена название каталога", "-",
        "Удалить запись из результатов поиска", "Удалить файл из результатов поиска",
        "Удалить файл из списка файлов и результатов поиска", "Очистить таблицу", "-",
        "Сортировка по имени", "Сортировка по типу", "Сортировка по рейтингу", "-",
        "Сортировка по обязательным словоформам", "Сортировка по желательным словоформам",
        "Сортировка по нежелательным словоформам", "-",
        "Сортировка по обязательным словам", "Сортировка по желательным словам",
        "Сортировка по нежелательным словам", "-", "Обратный порядок"}));
    grid->setRows({resultRow("/a", 1), resultRow("/b", 2)});
    // The last action is the reverse command; on two rows it swaps them.
    menu->actions().last()->trigger();
    EXPECT_EQ(paths(), QStringList({"/b", "/a"}));
}

TEST_F(ResultsCommandsTest, SavedNamesKeepTheirCaseAndGetTheEnding) {
    grid->setRows({resultRow("/d/a.txt", 9)});
    // Case is kept. An upper-case ending is taken as is, and any other name gets ".result"
    // appended, even after another extension.
    const struct { const char *chosen, *written; } cases[] = {
        {"R2.RESULT", "R2.RESULT"}, {"r3.txt", "r3.txt.result"}, {"res", "res.result"}};
    for (const auto &c : cases) {
        desktop.fileAnswers.append(FakeDesktop::accept(dir.filePath(QString::fromUtf8(c.chosen))));
        commands->save();
        const QString written = dir.filePath(QString::fromUtf8(c.written));
        EXPECT_EQ(readAll(written),
                  "\xEF\xBB\xBF/d/a.txt\t.TXT\t10\t9\t1\t2\t0\t1\t1\t0" + stampFor("\xEF\xBB\xBF") + "\r\n")
            << c.chosen;
        EXPECT_EQ(readAll(written + ".wordslist"), QByteArray("\xEF\xBB\xBF")) << c.chosen;
    }
}

TEST_F(ResultsCommandsTest, OpenedCompanionIsWrittenBackByTheNextSave) {
    const QString a = dir.filePath(QStringLiteral("a.result"));
    // A row with four fields and no stamp.
    writeAll(a, "\xEF\xBB\xBF/x\t.TXT\t0\t1\r\n");
    writeAll(a + ".wordslist", "\xEF\xBB\xBFx\r\ny\r\n");
    desktop.fileAnswers.append(FakeDesktop::accept(a));
    commands->open();
    EXPECT_EQ(grid->cell(0, 1), QStringLiteral("1"));
    // Column 5 of a four-field row is empty.
    EXPECT_EQ(grid->cell(5, 1), QString());
    desktop.fileAnswers.append(FakeDesktop::accept(dir.filePath(QStringLiteral("b"))));
    // This save writes back the word list loaded from a's companion, although a's first line had
    // no stamp.
    commands->save();
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("b.result.wordslist"))), QByteArray("\xEF\xBB\xBFx\r\ny\r\n"));
    // The row is padded to ten fields with empty ones, then stamped with the hash of the companion
    // this save wrote.
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("b.result"))),
              "\xEF\xBB\xBF/x\t.TXT\t0\t1\t\t\t\t\t\t" + stampFor("\xEF\xBB\xBFx\r\ny\r\n") + "\r\n");
}

TEST_F(ResultsCommandsTest, DeletingAFileFromTenRowsKeepsTheOthersInOrder) {
    ResultRows rows;
    for (int i = 1; i <= 10; ++i)
        rows.append(resultRow(i == 2 || i == 5 || i == 9 ? QStringLiteral("/same") : QStringLiteral("/f%1").arg(i), i));
    grid->setRows(rows);
    grid->setCurrentRow(5);
    // Row 5 is /same, so all three copies go. Seven rows remain, renumbered 1 to 7 in their old
    // order.
    commands->deleteFileFromResults();
    EXPECT_EQ(paths(), QStringList({"/f1", "/f3", "/f4", "/f6", "/f7", "/f8", "/f10"}));
    for (int r = 1; r <= 7; ++r) EXPECT_EQ(grid->cell(0, r), QString::number(r));
}

TEST_F(ResultsCommandsTest, EqualRatingsSortByDescendingRowTextNamesAscending) {
    grid->setRows({resultRow("/a/x.txt", 5), resultRow("/b/y.txt", 5)});
    commands->sort(ResultSort::Rating);
    // Equal ratings fall back to row text in descending order, so /b/y.txt comes first. The name
    // sort then puts the two rows back in ascending order.
    EXPECT_EQ(paths(), QStringList({"/b/y.txt", "/a/x.txt"}));
    commands->sort(ResultSort::Name);
    EXPECT_EQ(paths(), QStringList({"/a/x.txt", "/b/y.txt"}));
}

TEST_F(ResultsCommandsTest, ACompanionFromAnotherSaveIsNotTaken) {
    grid->setRows({resultRow("/d/a.txt", 9)});
    session.resultWords = QStringList{"кот"};
    const QString saved = dir.filePath(QStringLiteral("r.result"));
    desktop.fileAnswers.append(FakeDesktop::accept(saved));
    // Writes r.result, stamped with the hash of the companion written beside it.
    commands->save();
    const QString companion = saved + ".wordslist";

    struct Case { const char *what; const char *companion; bool present; };
    const Case cases[] = {
        {"an older list", "\xEF\xBB\xBF\xD0\xB4\xD0\xBE\xD0\xBC\r\n", true},
        {"an empty file", "", true},
        {"no list at all", "", false},
    };
    for (const Case &c : cases) {
        // Removed first, so the absent case really has no companion and the present cases start
        // from nothing.
        QFile::remove(companion);
        if (c.present) writeAll(companion, c.companion);
        grid->clear();
        // A word list left over from before, which a refused companion must not keep.
        session.resultWords = QStringList{"прежнее"};
        desktop.messages.clear();
        desktop.fileAnswers.append(FakeDesktop::accept(saved));
        commands->open();
        EXPECT_EQ(paths(), QStringList{"/d/a.txt"}) << c.what;
        // A refused companion empties the words; it neither loads the list nor keeps the old
        // words.
        EXPECT_TRUE(session.resultWords.isEmpty()) << c.what;
        ASSERT_EQ(desktop.messages.size(), 1) << c.what;
        EXPECT_TRUE(desktop.messages[0].text.contains(companion)) << desktop.messages[0].text.toStdString();
        EXPECT_TRUE(desktop.messages[0].text.contains(QStringLiteral("Слова"))) << c.what;
        // Each case still loads the rows and shows the passage, so shown grows by one per case.
        // The count is taken from the case index by pointer difference: 1, 2, 3.
        EXPECT_EQ(shown, 1 + int(&c - cases)) << c.what;
    }

    // The list saved with the table is taken without a word.
    QFile::remove(companion);
    // The same bytes the save above wrote for its one word, so they match the stamp and load
    // without a message.
    writeAll(companion, QByteArray("\xEF\xBB\xBF\xD0\xBA\xD0\xBE\xD1\x82\r\n"));
    desktop.messages.clear();
    desktop.fileAnswers.append(FakeDesktop::accept(saved));
    commands->open();
    EXPECT_TRUE(desktop.messages.isEmpty());
    EXPECT_EQ(session.resultWords, QStringList{"кот"});
}

// A result file no save of the program comes near is refused with a message
// naming it, before it is read or split into rows; the table, the word list
// and the shown passage stay.
TEST_F(ResultsCommandsTest, AResultFileBeyondTheBoundsIsRefusedByName) {
    struct Case {
        const char *what;
        std::function<void(const QString &)> make;
    };
    const Case cases[] = {
        {"a byte past the size", [](const QString &p) { test_support::makeSparseFile(p, kMaxResultFileBytes + 1); }},
        {"three gigabytes of NULs", [](const QString &p) { test_support::makeSparseFile(p, qint64(3) << 30); }},
        {"a row past the count", [](const QString &p) { writeAll(p, QByteArray(kMaxResultRows + 1, '\n')); }},
        {"rows ended by CR only",
         [](const QString &p) { writeAll(p, QByteArray("/a\t.TXT\r").repeated(kMaxResultRows + 1)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The table, words and shown count set here must all survive the refused open.
        grid->setRows({resultRow("/keep", 1)});
        session.resultWords = QStringList{"прежнее"};
        const QString path = dir.filePath(QStringLiteral("большой.result"));
        c.make(path);
        desktop.messages.clear();
        desktop.fileAnswers.append(FakeDesktop::accept(path));
        commands->open();
        EXPECT_EQ(desktop.messageTexts(),
                  QStringList{QStringLiteral("Файл результатов поиска %1 не открыт: программа открывает файлы "
                                             "результатов размером до 64 МБ и не длиннее 10 000 строк.")
                                  .arg(path)});
        EXPECT_EQ(paths(), QStringList{"/keep"});
        EXPECT_EQ(session.resultWords, QStringList{"прежнее"});
        EXPECT_EQ(shown, 0);
        // Removed so the next case builds its file from nothing.
        QFile::remove(path);
    }
    // As many rows as the bound allows open.
    const QString full = dir.filePath(QStringLiteral("full.result"));
    // Exactly kMaxResultRows CRLF-ended rows open, so the row bound is inclusive.
    writeAll(full, QByteArray("/a\t.TXT\r\n").repeated(kMaxResultRows));
    desktop.messages.clear();
    desktop.fileAnswers.append(FakeDesktop::accept(full));
    commands->open();
    EXPECT_TRUE(desktop.messages.isEmpty());
    // rowCount is one more than the number of data rows, which are numbered from 1.
    EXPECT_EQ(grid->rowCount(), kMaxResultRows + 1);
}

// A companion no save comes near is not read: the rows open, and the words
// (of neither that list nor the table before) are emptied, saying so by name.
TEST_F(ResultsCommandsTest, ACompanionBeyondTheBoundsIsNotTaken) {
    const QString path = dir.filePath(QStringLiteral("r.result"));
    const QString companion = path + ".wordslist";
    struct Case {
        const char *what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a byte past the size", [&] { test_support::makeSparseFile(companion, kMaxWordsListBytes + 1); }},
        {"a line past the count", [&] { writeAll(companion, QByteArray(kMaxWordsListLines + 1, '\r')); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The result file stays within its bounds, so only the companion can be refused.
        writeAll(path, "/a\t.TXT\r\n");
        c.make();
        session.resultWords = QStringList{"прежнее"};
        desktop.messages.clear();
        desktop.fileAnswers.append(FakeDesktop::accept(path));
        commands->open();
        EXPECT_EQ(paths(), QStringList{"/a"});
        // The rows load, but the words are emptied rather than left as before.
        EXPECT_TRUE(session.resultWords.isEmpty());
        EXPECT_EQ(desktop.messageTexts(),
                  QStringList{QStringLiteral("Список слов %1 не загружен: программа загружает списки слов "
                                             "размером до 64 МБ и не длиннее 1 000 000 строк.")
                                  .arg(companion)});
    }
}

// A stamp that is there but damaged proves nothing: beside the very list it
// was made from, the rows open and the words are not taken.
TEST_F(ResultsCommandsTest, ADamagedStampIsToldLikeAStampOfAnotherSave) {
    const QByteArray companion("\xEF\xBB\xBF\xD0\xBA\xD0\xBE\xD1\x82\r\n");
    const QByteArray stamp = stampFor(companion);  // TAB, name, 64 digits
    const QByteArray damaged[] = {
        stamp.left(18) + stamp.mid(18).toUpper(),
        stamp.left(18) + QByteArray(64, '\0'),
        stamp.chopped(2),
    };
    const QString path = dir.filePath(QStringLiteral("r.result"));
    // The companion is the very bytes the stamp was made from, so only the damage can explain a
    // refusal.
    writeAll(path + ".wordslist", companion);
    for (const QByteArray &stampText : damaged) {
        SCOPED_TRACE(stampText.toStdString());
        writeAll(path, "/d/a.txt\t.TXT\t10\t9\t1\t2\t0\t1\t1\t0" + stampText + "\r\n");
        session.resultWords = QStringList{"прежнее"};
        desktop.messages.clear();
        desktop.fileAnswers.append(FakeDesktop::accept(path));
        commands->open();
        EXPECT_EQ(paths(), QStringList{"/d/a.txt"});
        EXPECT_TRUE(session.resultWords.isEmpty());
        // A damaged stamp gets the same message as a companion from another save.
        EXPECT_EQ(desktop.messageTexts(), QStringList{foreignCompanionText(path + ".wordslist")});
    }
}
