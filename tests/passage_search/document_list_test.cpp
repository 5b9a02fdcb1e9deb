/*
 * Tests the main window's document list through the window fixture. It covers adding files and
 * folders, refusing paths that hold a tab or line break, removing and sorting rows, saving and
 * opening list files, the status panels and the commands on the current row. File dialogs are
 * answered from a queue on the fake desktop, and the folder picker by a responder that fills in
 * the dialog. A dialog with nothing queued counts as cancelled. Sizes are filled in later, so
 * tests call waitForThreads before reading sizes or saving. Row arguments to selectRows,
 * setCurrentRow and cell count from 1, as the № column does.
 */
#include "main_window_fixture.h"

#include "common/documents/file_list.h"
#include "common/documents/ui/folder_picker.h"
#include "tests/support/file_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <functional>

using namespace marlowick;
using platform::FakeDesktop;

namespace {

// The UTF-8 byte-order mark that each saved list file starts with.
const QByteArray kBom("\xEF\xBB\xBF");

// Makes the folder picker answer as a user who picks root and mask and confirms.
void confirmFolderPicker(const QString &root, const QString &mask) {
    // The responder is set on the FolderPicker class and acts on the dialog in place of a user.
    // Tests clear it again with an empty function.
    common::FolderPicker::setResponder([root, mask](common::FolderPicker &d) {
        d.setDirectory(root);
        d.maskEdit_->setText(mask);
        d.confirm();
    });
}

}  // namespace

// rowCount is one more than the number of documents. An empty list still shows one blank row, so
// its rowCount is 2.
TEST_F(MainWindowTest, AddingFilesReplacesTheEmptyRowThenAppends) {
    window();
    EXPECT_TRUE(docs().isEmpty());
    const QString a = makeFile("a.txt", 3), b = makeFile("Роман.docx", 10), c = makeFile("README", 7);
    desktop.fileAnswers.append(FakeDesktop::acceptMany({a, b, c}));
    window().addFiles();
    ASSERT_EQ(desktop.fileRequests.size(), 1);
    // The filter is written as caption and pattern pairs, separated by "|".
    EXPECT_EQ(desktop.fileRequests[0].kind, platform::FileDialogKind::OpenMany);
    EXPECT_EQ(desktop.fileRequests[0].filter,
              QStringLiteral("Текстовые файлы (*.txt)|*.txt|HTML файлы (*.htm*)|*.htm*|FB2 файлы "
                             "(*.fb2)|*.fb2|Все файлы (*.*)|*.*"));
    // The first add fills the blank row instead of adding after it, so three files give 4 and are
    // numbered 1 to 3.
    EXPECT_EQ(docs().rowCount(), 4);
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
    // The type is the suffix with its dot, upper-cased, and empty for a name with no suffix.
    EXPECT_EQ(column(2), (QStringList{".TXT", ".DOCX", ""}));

    const QString d = makeFile("d.fb2", 1), e = makeFile("e.htm", 2);
    desktop.fileAnswers.append(FakeDesktop::acceptMany({d, e}));
    window().addFiles();
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4", "5"}));
    // A second add appends the new files after the old ones, in the order they were answered.
    EXPECT_EQ(column(1), (QStringList{a, b, c, d, e}));
    waitForThreads();
    // makeFile's second argument is the file's size. It shows in column 3 only once the size fill
    // is done.
    EXPECT_EQ(column(3), (QStringList{"3", "10", "7", "1", "2"}));
}

TEST_F(MainWindowTest, PathsThatAListFileCannotHoldAreSkippedWithOneMessage) {
    window();
    const QString good = makeFile("good.txt", 1);
    const QString tab = makeFile("a\tb.txt", 1), lf = makeFile("c\nd.txt", 1);
    desktop.fileAnswers.append(FakeDesktop::acceptMany({tab, good, lf}));
    window().addFiles();
    // Of three paths, two hold a tab or a line break, so only good is added.
    EXPECT_EQ(column(1), QStringList{good});
    ASSERT_EQ(desktop.messages.size(), 1);
    // The single message counts the skipped paths, and here it holds a 2.
    EXPECT_TRUE(desktop.messages[0].text.contains(u'2')) << desktop.messages[0].text.toStdString();
}

TEST_F(MainWindowTest, AFileWithABreakOrTabInItsNameIsRefusedByName) {
    window();
    const QString good = makeFile("good.txt", 1);
    struct Case { const char *name; const char *shown; };
    const Case cases[] = {
        {"c\nd.txt", "c\u21B5d.txt"},
        {"e\rf.txt", "e\u21B5f.txt"},
        {"g\r\nh.txt", "g\u21B5\u21B5h.txt"},
        {"i\tj.txt", "i\u2192j.txt"},
    };
    for (const Case &c : cases) {
        const QString bad = makeFile(QString::fromUtf8(c.name), 1);
        desktop.messages.clear();
        desktop.fileAnswers.append(FakeDesktop::acceptMany({bad, good}));
        window().addFiles();
        ASSERT_EQ(desktop.messages.size(), 1) << c.shown;
        const QString text = desktop.messages[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Файл не добавлен в список: в его имени есть табуляция или "
                                                   "перевод строки")))
            << text.toStdString();
        // The message names the refused file by its full path, with those marks in it.
        EXPECT_TRUE(text.contains(files.filePath(QString::fromUtf8(c.shown)))) << text.toStdString();
    }
    // good is accepted each round beside the refused file, so it appears four times; the same path
    // may be added again.
    EXPECT_EQ(column(1), QStringList(4, good));

    // The list file keeps one line per document.
    waitForThreads();
    const QString list = files.filePath("list.filelist");
    desktop.fileAnswers.append(FakeDesktop::accept(list));
    window().saveDocumentList();
    // Each row is saved as path, tab, type, tab, size and CRLF, after the BOM. Saving waits for
    // the sizes so each line carries 1.
    EXPECT_EQ(readBytes(list), kBom + QString(good + "\t.TXT\t1\r\n").repeated(4).toUtf8());
}

TEST_F(MainWindowTest, AFolderWalkRefusesNamesWithABreakAndAddsTheRest) {
    window();
    makeFile("tree/ok.txt", 1);
    makeFile("tree/two\nlines.txt", 2);
    // A folder name with a break refuses everything under it. inner.txt counts as one refused
    // path, which makes two with two\nlines.txt.
    makeFile("tree/sub\rdir/inner.txt", 3);
    const QString root = files.filePath("tree");
    // The dialog is made by the test and handed to the form so the responder acts on a real
    // dialog. Both are cleared at the end.
    common::FolderPicker dialog(form.get());
    form->folderPicker = &dialog;
    confirmFolderPicker(root, QStringLiteral("*.txt"));
    window().addFolder();
    common::FolderPicker::setResponder({});
    form->folderPicker = nullptr;
    EXPECT_EQ(column(1), QStringList{root + "/ok.txt"});
    ASSERT_EQ(desktop.messages.size(), 1);
    const QString text = desktop.messages[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Файлы не добавлены в список (2)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(root + QStringLiteral("/two\u21B5lines.txt"))) << text.toStdString();
    EXPECT_TRUE(text.contains(root + QStringLiteral("/sub\u21B5dir/inner.txt"))) << text.toStdString();
}

TEST_F(MainWindowTest, CancelledAddChangesNothing) {
    window();
    // Nothing is queued, so the dialog counts as cancelled. sizeFiller staying null shows that no
    // size fill was started.
    window().addFiles();  // no answer queued: cancelled
    EXPECT_TRUE(docs().isEmpty());
    EXPECT_EQ(session.sizeFiller, nullptr);
}

TEST_F(MainWindowTest, AddFolderWalksTheTreeWithTheMask) {
    window();
    makeFile("tree/b.txt", 1);
    makeFile("tree/a.TXT", 2);
    makeFile("tree/skip.doc", 3);
    makeFile("tree/sub/c.txt", 4);
    const QString root = files.filePath("tree");
    common::FolderPicker dialog(form.get());
    form->folderPicker = &dialog;
    confirmFolderPicker(root, QStringLiteral("*.txt"));
    window().addFolder();
    // The mask matches regardless of case, so a.TXT is added and skip.doc is not. Subfolders are
    // walked, and the paths come in order.
    EXPECT_EQ(column(1), (QStringList{root + "/a.TXT", root + "/b.txt", root + "/sub/c.txt"}));
    EXPECT_EQ(column(2), (QStringList{".TXT", ".TXT", ".TXT"}));

    // Cancelled, or closed by its frame: nothing is added.
    common::FolderPicker::setResponder([](common::FolderPicker &d) { d.cancel(); });
    window().addFolder();
    // Ticking the box and then rejecting still adds nothing; only confirm adds files.
    common::FolderPicker::setResponder([](common::FolderPicker &d) {
        d.confirmedBox_->setChecked(true);
        d.reject();
    });
    window().addFolder();
    EXPECT_EQ(docs().rowCount(), 4);

    // A mask that matches nothing leaves the list as it was.
    confirmFolderPicker(root, QStringLiteral("*.pdf"));
    // A mask that matches no file adds nothing and shows no list change.
    window().addFolder();
    EXPECT_EQ(docs().rowCount(), 4);
    common::FolderPicker::setResponder({});
    form->folderPicker = nullptr;
}

TEST_F(MainWindowTest, RemovingSelectedRowsKeepsTheNumbering) {
    window();
    window().setDocumentRows(common::rowsForPaths({"/1", "/2", "/3", "/4", "/5"}));
    // selectRows counts from 1, so /2 and /3 go, and the № column is numbered again 1 to 3.
    docs().selectRows(2, 3);
    window().removeSelectedDocuments();
    EXPECT_EQ(column(1), (QStringList{"/1", "/4", "/5"}));
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
    docs().selectRows(1, 3);
    // Selecting every row and removing it leaves the blank row, so rowCount is 2 and the list is
    // empty.
    window().removeDocumentFromList();
    EXPECT_TRUE(docs().isEmpty());
    EXPECT_EQ(docs().rowCount(), 2);
}

TEST_F(MainWindowTest, RemovingEveryRowIsClearingTheList) {
    window();
    form->sourceViewer = new common::SourceViewer(form.get());
    form->sourceViewer->showDocument("/1", "text\r\n");
    window().setDocumentRows(common::rowsForPaths({"/1", "/2", "/3"}));
    window().refreshStatus();
    EXPECT_EQ(window().statusPanel(0)->text(), QStringLiteral("Файлов: 3"));
    docs().selectRows(1, 3);
    // Removing every row does what clearDocumentList does: the viewer and the first status panel
    // are cleared as well.
    window().removeDocumentFromList();
    EXPECT_TRUE(docs().isEmpty());
    for (int c = 0; c < 4; ++c) EXPECT_EQ(docs().cell(c, 1), QString());
    EXPECT_EQ(form->sourceViewer->text(), QString());
    EXPECT_EQ(window().statusPanel(0)->text(), QString());
}

TEST_F(MainWindowTest, SortsAndReverse) {
    window();
    window().setDocumentRows({{"/c.txt", ".TXT", "100"}, {"/a.doc", ".DOC", "9"}, {"/b.txt", ".TXT", ""},
                              {"/d.txt", ".TXT", "10"}});
    window().sortBySize();
    // Sizes are ordered as numbers, with the empty size first: 9, 10, 100 rather than text order.
    EXPECT_EQ(column(3), (QStringList{"", "9", "10", "100"}));
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4"}));
    window().sortByType();
    // .DOC comes before .TXT, and rows of the same type come in path order.
    EXPECT_EQ(column(1), (QStringList{"/a.doc", "/b.txt", "/c.txt", "/d.txt"}));
    window().reverseOrder();
    EXPECT_EQ(column(1), (QStringList{"/d.txt", "/c.txt", "/b.txt", "/a.doc"}));
    window().sortByName();
    EXPECT_EQ(column(1), (QStringList{"/a.doc", "/b.txt", "/c.txt", "/d.txt"}));
    // The sizes move with their rows.
    EXPECT_EQ(column(3), (QStringList{"9", "", "100", "10"}));

    // The empty list: nothing happens.
    window().clearDocumentList();
    // Sorting or reversing an empty list leaves it empty, with no message.
    window().sortBySize();
    window().reverseOrder();
    EXPECT_TRUE(docs().isEmpty());
}

TEST_F(MainWindowTest, ClearEmptiesListViewerAndFirstPanel) {
    window();
    form->sourceViewer = new common::SourceViewer(form.get());
    form->sourceViewer->showDocument("/x", "text\r\n");
    window().setDocumentRows(common::rowsForPaths({"/1", "/2"}));
    window().refreshStatus();
    EXPECT_FALSE(window().statusPanel(0)->text().isEmpty());
    window().clearDocumentList();
    EXPECT_TRUE(docs().isEmpty());
    for (int c = 0; c < 4; ++c) EXPECT_EQ(docs().cell(c, 1), QString());
    EXPECT_EQ(form->sourceViewer->text(), QString());
    EXPECT_EQ(window().statusPanel(0)->text(), QString());
}

TEST_F(MainWindowTest, SaveWritesTheListFileExactly) {
    window();
    window().saveDocumentList();
    // With no rows, saving only reports the message and opens no dialog.
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Нет файлов!"});
    EXPECT_TRUE(desktop.fileRequests.isEmpty());

    window().setDocumentRows({{"/d/Роман.docx", ".DOCX", "1234"}, {"/d/b", "", ""}});
    struct Case { QString chosen; QString written; };
    const Case cases[] = {
        {files.filePath("список"), files.filePath("список.filelist")},
        {files.filePath("второй.FILELIST"), files.filePath("второй.FILELIST")},
        {files.filePath("третий.txt"), files.filePath("третий.txt.filelist")},
    };
    for (const Case &c : cases) {
        desktop.fileAnswers.append(FakeDesktop::accept(c.chosen));
        window().saveDocumentList();
        EXPECT_EQ(readBytes(c.written),
                  kBom + QString("/d/Роман.docx\t.DOCX\t1234\r\n/d/b\t\t\r\n").toUtf8())
            << c.written.toStdString();
        EXPECT_EQ(desktop.fileRequests.last().kind, platform::FileDialogKind::Save);
        EXPECT_EQ(desktop.fileRequests.last().filter,
                  QStringLiteral("Список файлов (*.filelist)|*.filelist|Все файлы (*.*)|*.*"));
        // The dialog knows the name really written, to ask before replacing it.
        ASSERT_TRUE(desktop.fileRequests.last().savedName);
        // savedName turns the chosen name into the one actually written, so the dialog can warn
        // about the right file.
        EXPECT_EQ(desktop.fileRequests.last().savedName(c.chosen, 0), c.written);
    }
    // The dialog offers the last name next time.
    desktop.fileAnswers.append(FakeDesktop::accept(files.filePath("x")));
    window().saveDocumentList();
    // The next save dialog starts at the last name written, suffix included.
    EXPECT_EQ(desktop.fileRequests.last().fileName, files.filePath("третий.txt.filelist"));
}

TEST_F(MainWindowTest, SaveFailureIsReportedAndNothingIsReportedAsWritten) {
    window();
    window().setDocumentRows(common::rowsForPaths({"/a"}));
    const QString target = files.filePath("missing-folder/list.filelist");
    desktop.fileAnswers.append(FakeDesktop::accept(target));
    window().saveDocumentList();
    // Saving into a folder that does not exist reports the target path and leaves no file behind.
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Не удалось записать файл: " + target});
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(MainWindowTest, OpenReadsExistingFilesAndReportsMissingOnes) {
    window();
    const QString a = makeFile("a.txt", 5), b = makeFile("b.doc", 6), c = makeFile("c", 7);
    const QString missing1 = files.filePath("gone1.txt"), missing2 = files.filePath("gone2.txt");
    const QString list = files.filePath("in.filelist");
    // The list has no BOM, ends its lines in LF alone, and lines carry anywhere from one field to
    // four. A line with missing fields is still read, and a fourth field is ignored.
    writeBytes(list, (a + "\t.TXT\t5\n" + missing1 + "\t.TXT\t1\n" + b + "\t.XYZ\n" + missing2 + "\n" + c +
                      "\t\t\textra")
                         .toUtf8());
    window().setDocumentRows(common::rowsForPaths({"/old"}));
    desktop.fileAnswers.append(FakeDesktop::accept(list));
    window().openDocumentList();
    EXPECT_EQ(desktop.messageTexts(),
              (QStringList{"Не найден файл: " + missing1, "Не найден файл: " + missing2}));
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3"}));
    // The rows read replace /old and are numbered again 1, 2, 3.
    EXPECT_EQ(column(1), (QStringList{a, b, c}));
    EXPECT_EQ(column(2), (QStringList{".TXT", ".XYZ", ""}));  // taken as written
    waitForThreads();
    // The sizes shown are 5, 6 and 7, matching each file once the size fill has run.
    EXPECT_EQ(column(3), (QStringList{"5", "6", "7"}));
}

// Type and size come from the file as written, never from the document; a
// line that names a folder names no document.
TEST_F(MainWindowTest, OpenKeepsTypeAndSizeAsWrittenAndSkipsFolders) {
    window();
    const QString doc = makeFile("doc.txt", 6);
    const QString folder = files.filePath("folder.txt");
    QDir().mkpath(folder);
    const QString list = files.filePath("kept.filelist");
    // The size written for doc.txt is 7 although makeFile gave it 6 bytes, and its type is XYZ
    // with no dot.
    writeBytes(list, (doc + "\tXYZ\t7\n" + folder + "\t.TXT\t\n").toUtf8());
    desktop.fileAnswers.append(FakeDesktop::accept(list));
    window().openDocumentList();
    // folder.txt is a directory, so it is reported like a missing file.
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Не найден файл: " + folder});
    waitForThreads();
    ASSERT_EQ(docs().rowCount(), 2);
    // cell takes the column first and then the row: № 1, the path, XYZ and 7, all as written in
    // the list.
    EXPECT_EQ(docs().cell(0, 1), QStringLiteral("1"));
    EXPECT_EQ(docs().cell(1, 1), doc);
    EXPECT_EQ(docs().cell(2, 1), QStringLiteral("XYZ"));
    EXPECT_EQ(docs().cell(3, 1), QStringLiteral("7"));
}

TEST_F(MainWindowTest, OpenWithEveryFileMissingLeavesTheEmptyState) {
    window();
    const QString list = files.filePath("gone.filelist");
    // The empty second line counts as a path of its own and is reported with an empty name. The
    // final line break ends a line rather than starting a new one.
    writeBytes(list, kBom + "/nowhere/1\t\t\r\n\r\n");
    window().setDocumentRows(common::rowsForPaths({"/old"}));
    desktop.fileAnswers.append(FakeDesktop::accept(list));
    window().openDocumentList();
    EXPECT_EQ(desktop.messageTexts(), (QStringList{"Не найден файл: /nowhere/1", "Не найден файл: "}));
    // With every file missing, the old row is gone too and the list is left empty.
    EXPECT_TRUE(docs().isEmpty());
}

TEST_F(MainWindowTest, OpenOfAnEmptyOrUnreadableFileKeepsTheList) {
    window();
    window().setDocumentRows(common::rowsForPaths({"/old"}));
    const QString empty = files.filePath("empty.filelist");
    // A file holding only the BOM is an empty list, and a file that does not exist cannot be
    // opened. Both leave /old in place.
    writeBytes(empty, kBom);
    desktop.fileAnswers.append(FakeDesktop::accept(empty));
    window().openDocumentList();
    const QString missing = files.filePath("nope.filelist");
    desktop.fileAnswers.append(FakeDesktop::accept(missing));
    window().openDocumentList();
    EXPECT_EQ(desktop.messageTexts(),
              (QStringList{"Пустой список файлов!", "Не удалось открыть файл: " + missing}));
    EXPECT_EQ(column(1), QStringList{"/old"});
}

// A list file no save comes near is refused with a message naming it, before
// it is read or split into rows, and the list stays as it was.
TEST_F(MainWindowTest, AListFileBeyondTheBoundsIsRefusedByName) {
    window();
    window().setDocumentRows(common::rowsForPaths({"/old"}));
    struct Case {
        const char *what;
        std::function<void(const QString &)> make;
    };
    const Case cases[] = {
        {"a byte past the size",
         [](const QString &p) { test_support::makeSparseFile(p, common::kMaxFileListBytes + 1); }},
        {"a line past the count",
         [](const QString &p) { writeBytes(p, kBom + QByteArray(common::kMaxFileListLines + 1, '\r')); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString list = files.filePath("большой.filelist");
        c.make(list);
        desktop.messages.clear();
        desktop.fileAnswers.append(FakeDesktop::accept(list));
        window().openDocumentList();
        // Both cases get the same message, which names the list file and gives the two limits in
        // words.
        EXPECT_EQ(desktop.messageTexts(),
                  QStringList{QStringLiteral("Список файлов %1 не открыт: программа открывает списки файлов "
                                             "размером до 256 МБ и не длиннее 1 000 000 строк.")
                                  .arg(list)});
        EXPECT_EQ(column(1), QStringList{"/old"});
        QFile::remove(list);
    }
}

TEST_F(MainWindowTest, SavedListOpensAgainWithTheSameRows) {
    window();
    const QString a = makeFile("a.txt", 4), b = makeFile("b.txt", 8);
    desktop.fileAnswers.append(FakeDesktop::acceptMany({a, b}));
    window().addFiles();
    waitForThreads();
    const common::DocumentRows before = window().documentRows();
    // Saving under "round" writes round.filelist, which opens back to equal rows.
    desktop.fileAnswers.append(FakeDesktop::accept(files.filePath("round")));
    window().saveDocumentList();
    window().clearDocumentList();
    desktop.fileAnswers.append(FakeDesktop::accept(files.filePath("round.filelist")));
    window().openDocumentList();
    EXPECT_EQ(window().documentRows(), before);
}

TEST_F(MainWindowTest, StatusPanelsCountFilesSelectionAndSizes) {
    window();
    window().refreshStatus();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(window().statusPanel(i)->text(), QString()) << i;
    // An empty list shows nothing in any of the four panels and counts zero documents.
    EXPECT_EQ(session.documentCount.load(), 0);

    common::DocumentRows rows;
    for (int i = 1; i <= 1200; ++i) rows.append({QStringLiteral("/f%1").arg(i), "", QString::number(i)});
    // The rows are sized 1 to 1200, with the first one's size then set to 3 000 000 000.
    rows[0].size = QStringLiteral("3000000000");
    window().setDocumentRows(rows);
    // A single current row is not a selection, so panel 1 stays empty and panel 2 sums every row.
    docs().setCurrentRow(1);
    window().refreshStatus();
    EXPECT_EQ(session.documentCount.load(), 1200);
    // Counts are written with a space between each group of three digits.
    EXPECT_EQ(window().statusPanel(0)->text(), QStringLiteral("Файлов: 1 200"));
    EXPECT_EQ(window().statusPanel(1)->text(), QString());
    // 3 000 000 000 + (2 + ... + 1200): a size beyond 32 bits counts in full.
    EXPECT_EQ(window().statusPanel(2)->text(), QStringLiteral("Суммарный размер: 3 000 720 599"));

    docs().selectRows(3, 7);
    window().refreshStatus();
    EXPECT_EQ(window().statusPanel(1)->text(), QStringLiteral("Выделено: 5"));
    // Rows 3 to 7 have sizes 3 to 7, which sum to 25.
    EXPECT_EQ(window().statusPanel(2)->text(), QStringLiteral("Суммарный размер: 25"));
}

TEST_F(MainWindowTest, StatusPanelsForOneRowAndForASelection) {
    window();
    window().setDocumentRows({{"/1", "", "10"}, {"/2", "", "20"}, {"/3", "", "30"}, {"/4", "", "x"},
                              {"/5", "", "3000000000"}});
    struct Case { int top, bottom; const char *selected; const char *size; };
    const Case cases[] = {
        {1, 1, "", "Суммарный размер: 3 000 000 060"},  // one row: every row counts
        {4, 4, "", "Суммарный размер: 3 000 000 060"},
        {2, 4, "Выделено: 3", "Суммарный размер: 50"},  // "x" counts 0
        {4, 5, "Выделено: 2", "Суммарный размер: 3 000 000 000"},
    };
    for (const Case &c : cases) {
        docs().selectRows(c.top, c.bottom);
        window().refreshStatus();
        EXPECT_EQ(window().statusPanel(0)->text(), QStringLiteral("Файлов: 5"));
        EXPECT_EQ(window().statusPanel(1)->text(), QString::fromUtf8(c.selected)) << c.top << ".." << c.bottom;
        EXPECT_EQ(window().statusPanel(2)->text(), QString::fromUtf8(c.size)) << c.top << ".." << c.bottom;
        EXPECT_EQ(session.documentCount.load(), 5);
    }
}

TEST_F(MainWindowTest, ContextCommandsOnTheCurrentRow) {
    window();
    const QString a = makeFile("dir/a.txt", 1);
    window().setDocumentRows({{a, ".TXT", "1"}, {"/missing/b.txt", ".TXT", ""}});
    docs().setCurrentRow(1);
    // The current row's path drives the three copies. The folder name is the whole folder path,
    // not just its last part.
    window().copyFullPath();
    EXPECT_EQ(desktop.clipboardText, a);
    window().copyFileName();
    EXPECT_EQ(desktop.clipboardText, QStringLiteral("a.txt"));
    window().copyFolderName();
    EXPECT_EQ(desktop.clipboardText, files.filePath("dir"));
    window().openInAssociatedApp();
    window().showInFileManager();
    // The open and show commands pass the file and its folder to the desktop as local URLs.
    ASSERT_EQ(desktop.openedUrls.size(), 2);
    EXPECT_EQ(desktop.openedUrls[0], QUrl::fromLocalFile(a));
    EXPECT_EQ(desktop.openedUrls[1], QUrl::fromLocalFile(files.filePath("dir")));

    docs().setCurrentRow(2);
    window().openInAssociatedApp();
    window().showInFileManager();
    EXPECT_EQ(desktop.openedUrls.size(), 2);  // a missing file: nothing
}

TEST_F(MainWindowTest, DoubleClickShowsTheTextWithOrWithoutLineBreakRepair) {
    window();
    const QString path = files.filePath("story.txt");
    writeBytes(path, "Он шёл\r\nпо улице.\r\nДождь\r\n");
    window().setDocumentRows(common::rowsForPaths({path}));
    docs().setCurrentRow(1);
    window().showCurrentDocument();
    ASSERT_NE(form->sourceViewer, nullptr);
    EXPECT_TRUE(form->sourceViewer->isVisible());
    EXPECT_EQ(form->sourceViewer->windowTitle(), path);
    // With the option on, the break inside "Он шёл / по улице." is joined with a blank, while the
    // later breaks stay.
    EXPECT_EQ(form->sourceViewer->text(), QStringLiteral("Он шёл по улице.\r\nДождь\r\n"));

    // The option refreshes the viewer while it is open ...
    window().lineBreakItem->trigger();
    // The option starts checked; triggering it turns it off and shows the text with its breaks as
    // they are.
    EXPECT_FALSE(window().lineBreakItem->isChecked());
    EXPECT_EQ(form->sourceViewer->text(), QStringLiteral("Он шёл\r\nпо улице.\r\nДождь\r\n"));
    // ... and leaves it alone when it is closed.
    form->sourceViewer->hide();
    window().lineBreakItem->trigger();
    EXPECT_TRUE(window().lineBreakItem->isChecked());
    EXPECT_FALSE(form->sourceViewer->isVisible());
    EXPECT_EQ(form->sourceViewer->text(), QStringLiteral("Он шёл\r\nпо улице.\r\nДождь\r\n"));

    // A missing file opens the viewer empty, without a message.
    window().setDocumentRows(common::rowsForPaths({files.filePath("gone.txt")}));
    docs().setCurrentRow(1);
    window().showCurrentDocument();
    EXPECT_EQ(form->sourceViewer->text(), QString());
    EXPECT_TRUE(desktop.messages.isEmpty());
}

// The size column is filled in the background while the user sorts and
// removes rows; every size must end up beside its own file.
TEST_F(MainWindowTest, SizesStayWithTheirFilesWhileRowsMove) {
    window();
    QStringList paths;
    // 300 files of 0 to 299 bytes, with names padded to three digits so that name order is size
    // order.
    for (int i = 0; i < 300; ++i) paths.append(makeFile(QStringLiteral("f%1.txt").arg(i, 3, 10, QChar(u'0')), i));
    desktop.fileAnswers.append(FakeDesktop::acceptMany(paths));
    window().addFiles();
    for (int round = 0; round < 20; ++round) {
        // Events are handled each round so size results can arrive between moves.
        QApplication::processEvents();
        switch (round % 4) {
        case 0: window().reverseOrder(); break;
        case 1: window().sortBySize(); break;
        case 2:
            // Every fourth round removes rows 2 to 4: five removals in 20 rounds, 15 rows in all.
            docs().selectRows(2, 4);
            window().removeSelectedDocuments();
            break;
        case 3: window().sortByName(); break;
        }
    }
    waitForThreads();
    const common::DocumentRows rows = window().documentRows();
    EXPECT_EQ(rows.size(), 300 - 5 * 3);
    for (const common::DocumentRow &row : rows)
        EXPECT_EQ(row.size, QString::number(QFileInfo(row.path).size())) << row.path.toStdString();
    // The last № equals the number of rows, so the numbering has no gaps.
    EXPECT_EQ(column(0).last(), QString::number(rows.size()));
}
