/*
 * Exercises the main window the fixture builds: its fixed layout and menus, the Marlowick.ini
 * settings read when the window is built and written on close, the shared temporary folder and
 * instance lock, column fitting on resize, the status panels, the help commands, and closing while
 * the dictionary loader still runs. Most tests call window() first, which builds the window on the
 * session with the private program folder and waits for the loader and size-filler threads, so
 * each check sees a settled window. Dialogs, messages, beeps and opened URLs go to the fixture's
 * FakeDesktop, and the tests read its records instead of real dialogs.
 */
#include "main_window_fixture.h"
#include "tests/support/picture_warnings.h"

#include "common/word_forms.h"
#include "passage_search/engine/program_setup.h"
#include "platform/instance_lock.h"
#include "platform/thread_helpers.h"
#include "platform/ui/find_dialog.h"
#include "platform/ui/wrapping_header.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace marlowick;

namespace {

// The exact bytes a close writes when no settings file existed: CRLF line ends, a blank line
// between the two sections, block size 1000, AddRequire 0 and line-break removal 1. The last test
// reuses it to show that a close during dictionary loading still writes at once.
const QByteArray kFreshIni =
    "[Search]\r\nBlockSize=1000\r\nAddRequire=0\r\n\r\n[Options]\r\nDeleteUnnecessaryLineBreaks=1\r\n";

// Flattens a menu into comparable strings: a separator becomes "-", and an item with a shortcut
// gets it appended after one space, so "Найти" with Ctrl+F becomes "Найти Ctrl+F".
QStringList menuTexts(QMenu *menu) {
    QStringList out;
    for (QAction *a : menu->actions())
        out.append(a->isSeparator() ? QStringLiteral("-")
                                    : a->text() + (a->shortcut().isEmpty() ? QString()
                                                                           : u' ' + a->shortcut().toString()));
    return out;
}

}  // namespace

// Pins the layout: the tab captions, the table column counts and widths, the fourteen block sizes
// from 100 to 5000 in an editable box, the menus in order and the status panel widths. Results
// column 3 is only checked as at least 70 because column fitting may widen it.
TEST_F(MainWindowTest, WindowLayout) {
    MainWindow &w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Marlowick"));
    ASSERT_EQ(w.tabs->count(), 3);
    EXPECT_EQ(w.tabs->tabText(0), QStringLiteral("Список файлов"));
    EXPECT_EQ(w.tabs->tabText(1), QStringLiteral("Условия поиска"));
    EXPECT_EQ(w.tabs->tabText(2), QStringLiteral("Результаты поиска"));
    EXPECT_EQ(w.documentTable->columnCount(), 4);
    EXPECT_EQ(w.documentTable->columnWidth(0), 50);
    EXPECT_EQ(w.documentTable->columnWidth(3), 100);
    EXPECT_EQ(w.resultTable->columnCount(), 11);
    EXPECT_EQ(w.resultTable->horizontalHeaderItem(3)->text(), QStringLiteral("Положение в тексте"));
    EXPECT_GE(w.resultTable->columnWidth(3), 70);
    EXPECT_EQ(w.blockSizeBox->count(), 14);
    EXPECT_EQ(w.blockSizeBox->itemText(0), QStringLiteral("100"));
    EXPECT_EQ(w.blockSizeBox->itemText(13), QStringLiteral("5000"));
    EXPECT_TRUE(w.blockSizeBox->isEditable());
    EXPECT_EQ(w.ratingBox->text(), QStringLiteral("Добавлять найденные \"Обязательные слова\" в рейтинг"));
    EXPECT_EQ(w.searchButton->text(), QStringLiteral("Поиск"));

    // The menu bar's actions come in bar order, so index 0 is "Файл", 1 "Поиск" and 5 "Помощь";
    // the other tests index the menus the same way.
    const QList<QAction *> menus = w.menuBar()->actions();
    QStringList titles;
    for (QAction *a : menus) titles.append(a->text());
    EXPECT_EQ(titles, (QStringList{"Файл", "Поиск", "Запросы", "Результаты", "Опции", "Помощь"}));
    EXPECT_EQ(menuTexts(menus[0]->menu()),
              (QStringList{"Новый список файлов Ctrl+N", "Открыть список файлов Ctrl+O",
                           "Сохранить список файлов Ctrl+S", "-", "Выход"}));
    EXPECT_EQ(menuTexts(menus[1]->menu()), QStringList{"Найти Ctrl+F"});
    EXPECT_EQ(menuTexts(menus[5]->menu()),
              (QStringList{"Справка F1", "-", "Сетевая справка (обновляется) Shift+F1", "-", "О программе Ctrl+F1"}));
    EXPECT_EQ(menuTexts(w.documentMenu),
              (QStringList{"Открыть в связанном приложении", "-", "Показать в проводнике", "-",
                           "Копировать в буфер обмена полный путь", "Копировать в буфер обмена имя файла",
                           "Копировать в буфер обмена название каталога", "-", "Удалить файл из списка",
                           "Очистить таблицу", "-", "Сортировка по имени", "Сортировка по типу",
                           "Сортировка по размеру", "-", "Обратный порядок"}));
    EXPECT_TRUE(w.lineBreakItem->isCheckable());
    EXPECT_EQ(w.statusPanel(0)->width(), 150);
    EXPECT_EQ(w.statusPanel(2)->width(), 250);
    EXPECT_EQ(w.statusPanel(5)->width(), 50);
}

// No settings file exists here, so the line-break option shows its default, checked.
TEST_F(MainWindowTest, QueryResultAndOptionMenus) {
    MainWindow &w = window();
    const QList<QAction *> menus = w.menuBar()->actions();
    ASSERT_EQ(menus.size(), 6);
    EXPECT_EQ(menuTexts(menus[2]->menu()), (QStringList{"Открыть запрос", "Сохранить запрос", "Очистить"}));
    EXPECT_EQ(menuTexts(menus[3]->menu()),
              (QStringList{"Открыть результаты", "Сохранить результаты", "Очистить результаты", "-",
                           "Следующая запись", "Предыдущая запись", "Первая запись", "Последняя запись", "-",
                           "Сохранить отрывок", "Копировать отрывок в буфер обмена"}));
    EXPECT_EQ(menuTexts(menus[4]->menu()), QStringList{"Удалять ненужные переносы строк"});
    EXPECT_TRUE(w.lineBreakItem->isChecked());
}

// The menu items run the same handlers as the buttons.
TEST_F(MainWindowTest, MenuItemsRunTheirCommands) {
    MainWindow &w = window();
    const QList<QAction *> menus = w.menuBar()->actions();
    // Picks a menu item by position with separators counted, so in the file menu index 2 is the
    // save item and index 3 the separator.
    const auto item = [&](int menu, int index) { return menus[menu]->menu()->actions().at(index); };

    w.setDocumentRows(common::rowsForPaths({"/a", "/b"}));
    item(0, 0)->trigger();  // "Новый список файлов", Ctrl+N
    EXPECT_TRUE(docs().isEmpty());
    // Saving an empty list shows a message instead of a dialog, so the Open item below makes the
    // first and only file request.
    item(0, 2)->trigger();  // "Сохранить список файлов", Ctrl+S: the empty list
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Нет файлов!"});
    item(0, 1)->trigger();  // "Открыть список файлов", Ctrl+O
    ASSERT_EQ(desktop.fileRequests.size(), 1);
    // The filter is written as description and pattern pairs split by "|".
    EXPECT_EQ(desktop.fileRequests[0].filter, QStringLiteral("Список файлов (*.filelist)|*.filelist|Все файлы (*.*)|*.*"));

    item(1, 0)->trigger();  // "Найти", Ctrl+F
    EXPECT_TRUE(w.findDialog->isVisible());
    w.findDialog->hide();

    w.setQueryListText(1, "кот\r\n");
    w.setQueryListText(5, "игнор\r\n");
    item(2, 2)->trigger();  // "Запросы" > "Очистить"
    EXPECT_EQ(w.queryListText(1), QString());
    EXPECT_EQ(w.queryListText(5), QStringLiteral("игнор\r\n"));
    item(2, 0)->trigger();  // "Открыть запрос"
    item(2, 1)->trigger();  // "Сохранить запрос"
    // Open and save of the query add the second and third requests after the file list's Open,
    // hence three.
    ASSERT_EQ(desktop.fileRequests.size(), 3);
    EXPECT_EQ(desktop.fileRequests[1].kind, platform::FileDialogKind::Open);
    EXPECT_EQ(desktop.fileRequests[2].kind, platform::FileDialogKind::Save);
    EXPECT_EQ(desktop.fileRequests[2].filter, QStringLiteral("Условия поиска (*.find)|*.find|Все файлы (*.*)|*.*"));
    EXPECT_TRUE(desktop.fileRequests[2].confirmOverwrite);
    // The dialog asks before replacing the file really written, extension added.
    ASSERT_TRUE(desktop.fileRequests[2].savedName);
    // savedName maps a chosen name to the one actually written, so the overwrite question concerns
    // that file: a name with no extension gets ".find".
    EXPECT_EQ(desktop.fileRequests[2].savedName(QStringLiteral("/d/запрос"), 0), QStringLiteral("/d/запрос.find"));
}

// Without a settings file the defaults are shown and nothing is written until close, which writes
// all three keys.
TEST_F(MainWindowTest, FirstStartWithoutSettingsThenCloseWritesAllThreeKeys) {
    MainWindow &w = window();
    EXPECT_EQ(w.blockSizeBox->currentText(), QStringLiteral("1000"));
    EXPECT_FALSE(w.ratingBox->isChecked());
    EXPECT_TRUE(w.lineBreakItem->isChecked());
    EXPECT_FALSE(QFile::exists(inProgram("Marlowick.ini")));
    w.close();
    EXPECT_EQ(readBytes(inProgram("Marlowick.ini")), kFreshIni);
}

// An existing file is updated in place: its comment line and layout are kept and no blank line is
// added between the sections. The stored 50 is shown as written, while the session uses 100.
TEST_F(MainWindowTest, StoredSettingsAreShownAndWrittenBack) {
    writeBytes(inProgram("Marlowick.ini"),
               "; kept\r\n[Search]\r\nBlockSize=50\r\nAddRequire=1\r\n[Options]\r\nDeleteUnnecessaryLineBreaks=0\r\n");
    MainWindow &w = window();
    EXPECT_EQ(w.blockSizeBox->currentText(), QStringLiteral("50"));
    EXPECT_EQ(session.blockSize, 100);
    EXPECT_TRUE(w.ratingBox->isChecked());
    EXPECT_FALSE(w.lineBreakItem->isChecked());
    // A box text that is not a number is written back as the default 1000, and unchecking the box
    // writes AddRequire=0.
    w.blockSizeBox->setCurrentText(QStringLiteral("не число"));
    w.ratingBox->setChecked(false);
    w.close();
    EXPECT_EQ(readBytes(inProgram("Marlowick.ini")),
              QByteArray("; kept\r\n[Search]\r\nBlockSize=1000\r\nAddRequire=0\r\n[Options]\r\n"
                         "DeleteUnnecessaryLineBreaks=0\r\n"));
}

// AddRequire=7 counts as checked and is written back as 1; "abc" for line breaks is no integer, so
// the default on is shown and 1 is written.
TEST_F(MainWindowTest, OddStoredValuesFallBackAndAreWrittenBackClean) {
    writeBytes(inProgram("Marlowick.ini"),
               "[Search]\r\nBlockSize=50\r\nAddRequire=7\r\n[Options]\r\nDeleteUnnecessaryLineBreaks=abc\r\n");
    MainWindow &w = window();
    EXPECT_EQ(w.blockSizeBox->currentText(), QStringLiteral("50"));
    EXPECT_TRUE(w.ratingBox->isChecked());  // any integer but 0
    EXPECT_TRUE(w.lineBreakItem->isChecked());        // no integer: the default
    w.blockSizeBox->setCurrentText(QStringLiteral("abc"));
    w.close();
    EXPECT_EQ(readBytes(inProgram("Marlowick.ini")),
              QByteArray("[Search]\r\nBlockSize=1000\r\nAddRequire=1\r\n[Options]\r\n"
                         "DeleteUnnecessaryLineBreaks=1\r\n"));
}

// Surrounding spaces are trimmed and no upper bound is applied, so 200000 is written as is;
// saveSettingsOnClose writes without closing the window.
TEST_F(MainWindowTest, BlockSizeIsStoredUnclamped) {
    MainWindow &w = window();
    w.blockSizeBox->setCurrentText(QStringLiteral(" 200000 "));
    w.saveSettingsOnClose();
    EXPECT_TRUE(readBytes(inProgram("Marlowick.ini")).contains("BlockSize=200000\r\n"));
}

// After exitProgram, the close that follows leaves the file byte for byte unchanged, although the
// box shows 700.
TEST_F(MainWindowTest, ExitLeavesTheSettingsFileAsItWas) {
    writeBytes(inProgram("Marlowick.ini"), "[Search]\r\nBlockSize=300\r\n");
    MainWindow &w = window();
    w.blockSizeBox->setCurrentText(QStringLiteral("700"));
    w.exitProgram();
    w.close();  // the application closes its windows on the way out
    EXPECT_EQ(readBytes(inProgram("Marlowick.ini")), QByteArray("[Search]\r\nBlockSize=300\r\n"));
}

// A folder in place of the ini file makes the write fail; exactly one message appears, starting
// with the write-failure text.
TEST_F(MainWindowTest, UnwritableSettingsFileIsReported) {
    MainWindow &w = window();
    QDir().mkpath(inProgram("Marlowick.ini"));  // a folder in the file's place
    w.close();
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].text.startsWith(QStringLiteral("Не удалось записать файл: ")));
}

// The shared folder is TEMP/Marlowick. As the only running instance the window deletes every file
// in it, nested ones included, but keeps the subfolders.
TEST_F(MainWindowTest, FirstInstanceEmptiesTheTemporaryFolder) {
    const QString tempDir = QDir(temp.path()).filePath("Marlowick");
    writeBytes(tempDir + "/temp.txt", "x");
    writeBytes(tempDir + "/sub/deeper/member.xml", "y");
    window();
    EXPECT_EQ(session.sharedTemp->path(), tempDir);
    EXPECT_FALSE(QFile::exists(tempDir + "/temp.txt"));
    EXPECT_FALSE(QFile::exists(tempDir + "/sub/deeper/member.xml"));
    EXPECT_TRUE(QDir(tempDir + "/sub/deeper").exists());
}

// Holding the lock under kInstanceLockName before the window opens makes the window a later
// instance, so the folder's files stay.
TEST_F(MainWindowTest, TemporaryFolderIsLeftAloneWhileAnotherInstanceRuns) {
    const QString tempDir = QDir(temp.path()).filePath("Marlowick");
    writeBytes(tempDir + "/temp.txt", "x");
    platform::InstanceLock other(QString::fromLatin1(common::kInstanceLockName));  // Quenmoor, say
    ASSERT_TRUE(other.isValid());
    window();
    EXPECT_TRUE(QFile::exists(tempDir + "/temp.txt"));
    EXPECT_FALSE(session.sharedTemp->firstInstance());
}

// A new lock under the same name is first after close, which shows the close released the window's
// lock.
TEST_F(MainWindowTest, CloseReleasesTheInstanceLock) {
    window().close();
    platform::InstanceLock next(QString::fromLatin1(common::kInstanceLockName));
    EXPECT_TRUE(next.isFirst());
}

// The fixture's program folder holds no words.zip, so panel 4 reports the dictionary as not
// loaded.
TEST_F(MainWindowTest, DictionaryStatusWhenWordsAreMissing) {
    window();
    EXPECT_EQ(window().statusPanel(4)->text(), QStringLiteral("Словарь словоформ не загружен"));
}

// fitColumns runs after processEvents so the new size is in effect. Each of the four query groups
// gets 1200 / 5 - 11 = 229 pixels. Column 1 gets what is left of the table width after 50, 60 and
// 100 pixels, less 30; a table 1000 wide gives 1000 - 210 - 30 = 760.
TEST_F(MainWindowTest, ResizeSharesTheQueryTabAndWidensThePathColumns) {
    MainWindow &w = window();
    w.show();
    w.resize(1200, 700);
    QApplication::processEvents();
    w.fitColumns();
    for (QGroupBox *box : {w.requiredGroup, w.desiredGroup, w.undesiredGroup, w.excludingGroup}) EXPECT_EQ(box->width(), 1200 / 5 - 11);
    const int rest = w.documentTable->width() - 50 - 60 - 100;
    EXPECT_EQ(w.documentTable->columnWidth(1), rest - 30);
    w.hide();
}

// Every caption of the results table shows its words whole, at the size the
// window opens with and at the width of the whole screen.
TEST_F(MainWindowTest, ResultHeadersShowEveryWordWhole) {
    // widestWordWidth gives the width of the widest word in column c's caption, so a column at
    // least that wide never has to split a word.
    MainWindow &w = window();
    auto *header = dynamic_cast<platform::WrappingHeaderView *>(w.resultTable->horizontalHeader());
    ASSERT_NE(header, nullptr);
    // The first size is read before show, so it is the size the window opens with.
    const QSize sizes[] = {w.size(), QSize(1400, 900), QSize(1920, 1080)};
    w.show();
    for (const QSize &size : sizes) {
        w.resize(size);
        QApplication::processEvents();
        w.fitColumns();
        for (int c = 0; c < w.resultTable->columnCount(); ++c)
            EXPECT_GE(w.resultTable->columnWidth(c), header->widestWordWidth(c))
                << size.width() << ": " << w.resultTable->horizontalHeaderItem(c)->text().toStdString();
    }
    w.hide();
}

// Opening the window prints no warning about a picture that is missing or
// scaled before it exists.
TEST_F(MainWindowTest, OpensWithoutPictureWarnings) {
    // PictureWarnings collects messages while it lives; each tab is made current once so that
    // everything on it is painted.
    test_support::PictureWarnings warnings;
    MainWindow &w = window();
    w.show();
    for (int tab = 0; tab < w.tabs->count(); ++tab) {
        w.tabs->setCurrentIndex(tab);
        QApplication::processEvents();
    }
    w.hide();
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.text();
}

// Panel 3 stays empty with no results and reads "Результатов: N" otherwise; refreshStatus is
// called after each setRows before the panel is read.
TEST_F(MainWindowTest, ResultsPanelCountsRows) {
    MainWindow &w = window();
    w.refreshStatus();
    EXPECT_EQ(w.statusPanel(3)->text(), QString());
    w.resultsGrid().setRows({QStringList{"/a", ".TXT"}});
    w.refreshStatus();
    EXPECT_EQ(w.statusPanel(3)->text(), QStringLiteral("Результатов: 1"));
    QList<QStringList> many;
    for (int i = 0; i < 1234; ++i) many.append({QStringLiteral("/f%1").arg(i)});
    w.resultsGrid().setRows(many);
    w.refreshStatus();
    EXPECT_EQ(w.statusPanel(3)->text(), QStringLiteral("Результатов: 1234"));
}

// Local help opens Marlowick.chm in the program folder, and online help builds its address from
// SITE_HOST, set in SetUp; with SITE_HOST empty nothing is opened.
TEST_F(MainWindowTest, HelpCommands) {
    MainWindow &w = window();
    w.openHelp();
    w.openOnlineHelp();
    ASSERT_EQ(desktop.openedUrls.size(), 2);
    EXPECT_EQ(desktop.openedUrls[0], QUrl::fromLocalFile(inProgram("Marlowick.chm")));
    EXPECT_EQ(desktop.openedUrls[1], QUrl(QStringLiteral("https://example.org/products/hethercombe/help/marlowick/")));
    qputenv("SITE_HOST", "");
    w.openOnlineHelp();
    EXPECT_EQ(desktop.openedUrls.size(), 2);  // no host: nothing
}

// With the real dictionary (when the build has generated it) the loader runs
// for a while; closing the window meanwhile writes the settings at once and
// the loader is left to finish on its own.
TEST_F(MainWindowTest, ClosingWhileTheDictionaryLoads) {
    // SUITE_OUTPUT_DIR names where the build leaves words.zip; without it the test skips.
    const QString words = QDir(qEnvironmentVariable("SUITE_OUTPUT_DIR")).filePath("words.zip");
    if (!QFile::exists(words)) GTEST_SKIP() << "no generated words.zip";
    ASSERT_TRUE(QFile::copy(words, inProgram("words.zip")));
    session.programFolder = program.path();
    // The window is built directly instead of through window(), so it does not wait for the loader
    // to end.
    form = std::make_unique<MainWindow>(session);
    // If loading already ended there is nothing to observe while it runs.
    if (!session.wordFormsLoader->isRunning()) GTEST_SKIP() << "the dictionary loaded before the test could look";
    // The status text reaches the panel through the event loop, so events are processed in 10 ms
    // slices for up to 5 s.
    QDeadlineTimer deadline(5000);
    while (form->statusPanel(4)->text().isEmpty() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(form->statusPanel(4)->text(), QStringLiteral("Инициализация словоформ"));
    form->close();
    // The close wrote the default settings while the loader was still running.
    EXPECT_EQ(readBytes(inProgram("Marlowick.ini")), kFreshIni);
    form.reset();  // waits for the loader, serving its calls
    // The full dictionary may take longer than the window waits on a loaded
    // machine under the sanitizers; it still finishes on its own.
    platform::waitServingCalls(session.wordFormsLoader, 120000);
    QApplication::processEvents();
    EXPECT_TRUE(session.wordFormsLoader->isFinished());
    // The dictionary's loaded flag is atomic and is set once loading ends.
    EXPECT_TRUE(session.dictionary.loaded.load());
}
