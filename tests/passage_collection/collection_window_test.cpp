/*
 * Drives the main collection window through its menu commands and tabs against real SQLite files
 * in a per-test program folder, while the fixture's desktop records message boxes, file dialogs,
 * the clipboard and opened URLs and hands back queued answers. Each test first writes its
 * collection and settings, builds the state and the window, triggers commands by their captions,
 * and then checks the messages, the widgets, the database file (through queryColumn and rowCount)
 * and Dalvenne.ini. Settings are read only after closeWindow, because the tests expect the window
 * to write them when it closes.
 */
#include "passage_collection/ui/collection_window.h"

#include "passage_collection/engine/collection_state.h"
#include "passage_collection/ui/marking_tab.h"
#include "passage_collection/ui/result_table_model.h"
#include "passage_collection/ui/search_tab.h"
#include "platform/error_texts.h"
#include "platform/ini_file.h"
#include "platform/text_encodings.h"
#include "platform/web/web_page_view.h"
#include "window_fixture.h"

#include <QAction>
#include <QFileInfo>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>

#include <QHeaderView>
#include <QStyleOptionHeader>

#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>

using namespace dalvenne;

namespace {

class CollectionWindowTest : public ProgramFolderTest {
protected:
    // Builds the state first and then the window from *state; closeWindow drops them in the
    // reverse order.
    void openWindow() {
        startState();
        window = std::make_unique<CollectionWindow>(*state);
    }
    void closeWindow() {
        window.reset();
        state.reset();
    }
    // A missing caption stops the test with the caption printed; because ASSERT_NE is inside a
    // helper, the fatal failure returns only from trigger, and the calling test goes on running.
    void trigger(const QString &caption) {
        QAction *action = window->command(caption);
        ASSERT_NE(action, nullptr) << caption.toStdString();
        action->trigger();
    }
    // A failed load is recorded as a non-fatal failure, and the IniFile is returned whatever it
    // holds.
    platform::IniFile settingsFile() const {
        platform::IniFile ini;
        EXPECT_TRUE(ini.load(dir.filePath("Dalvenne.ini")));
        return ini;
    }

    std::unique_ptr<CollectionWindow> window;
};

QStringList menuTitles(QMenuBar *bar) {
    QStringList out;
    for (QAction *a : bar->actions()) out << a->text();
    return out;
}

}  // namespace

// Runs twice, once closing the window directly and once through the "Выход" command. The ini is
// removed at the start of each round, so both rounds are a first run: no message, the option
// checked, the default database path, tab 1 current and the plain title.
TEST_F(CollectionWindowTest, FirstRunDefaultsAreWrittenAtTheEnd) {
    writeDatabase({});
    for (const bool viaMenu : {false, true}) {
        QFile::remove(dir.filePath("Dalvenne.ini"));
        openWindow();
        EXPECT_TRUE(desktop.messages.isEmpty()) << desktop.messageTexts().join("|").toStdString();
        EXPECT_TRUE(window->command("Удалять выбранный текст после маркировки")->isChecked());
        EXPECT_EQ(state->databasePath, dir.filePath("Dalvenne.db"));
        EXPECT_EQ(window->tabs()->currentIndex(), 1);
        EXPECT_EQ(window->windowTitle(), "Dalvenne");
        if (viaMenu) trigger("Выход");
        closeWindow();
        // Read only after closeWindow, because the defaults are expected to be written when the
        // window closes.
        const platform::IniFile ini = settingsFile();
        EXPECT_EQ(ini.readString("GLOBAL", "DataBase"), dir.filePath("Dalvenne.db"));
        EXPECT_EQ(ini.readString("EDIT", "DeleteMarkedText"), "1");
    }
}

TEST_F(CollectionWindowTest, MenusAndTabs) {
    writeDatabase({});
    openWindow();
    EXPECT_EQ(menuTitles(window->menuBar()), (QStringList{"Файл", "Редактирование", "База данных", "Помощь"}));
    QStringList tabs;
    for (int i = 0; i < window->tabs()->count(); ++i) tabs << window->tabs()->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Добавление сцен в базу данных", "Поиск сцен в базе данных", "Репозиторий сцен"}));
    EXPECT_FALSE(window->collectionPage()->engineCreated());
}

// A collection that cannot be opened at start-up is told once, with the
// reason, and the window opens with empty search lists.
TEST_F(CollectionWindowTest, AnUnopenableCollectionIsToldOnceWithItsReason) {
    // In each case the file is prepared, and opening must then show one message made of the
    // connection text and the matching SQLite error text. other holds the exclusive transaction
    // for the busy case; it is declared outside the lambdas so that it stays open through
    // openWindow.
    struct Case { const char *what; std::function<void()> prepare; QString reason; };
    platform::SqliteDatabase other;
    const Case cases[] = {
        {"missing", [] {}, platform::sqliteErrorText(SQLITE_CANTOPEN)},
        {"not a database", [&] { test_support::writeBytes(database(), QByteArray(4096, 'x')); },
         platform::sqliteErrorText(SQLITE_NOTADB)},
        {"held by another program",
         [&] {
             writeDatabase({{"Бой", "", "", "Т", "1", "А", "Н", "x"}});
             ASSERT_TRUE(other.open(database(), platform::SqliteDatabase::ReadWrite));
             ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
         },
         platform::sqliteErrorText(SQLITE_BUSY)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed before every case, so that no case sees the previous one's file; the
        // second and third cases write it anew.
        QFile::remove(database());
        desktop.messages.clear();
        c.prepare();
        openWindow();
        EXPECT_EQ(desktop.messageTexts(), QStringList{"Ошибка подключения к базе данных\n" + c.reason});
        EXPECT_EQ(window->tabs()->currentIndex(), 1);
        EXPECT_TRUE(entries(window->searchTab()->themeList()).isEmpty());
        closeWindow();
        // ROLLBACK and close run after every case, even those in which other was never opened.
        other.exec("ROLLBACK");
        other.close();
    }
    // After all the cases, start-up with no file must not create one.
    QFile::remove(database());
    openWindow();
    EXPECT_FALSE(QFileInfo::exists(database()));
}

TEST_F(CollectionWindowTest, SettingsChooseTheFileAndTheOption) {
    // The ini names other.db and has no EDIT section, and the option is expected unchecked;
    // compare the first run, where a missing ini altogether gives it checked.
    writeCollection(dir.filePath("other.db"), {{"Море", "", "", "Т", "1", "А", "Н", "x"}});
    test_support::writeBytes(dir.filePath("Dalvenne.ini"),
                             ("[GLOBAL]\r\nDataBase=" + dir.filePath("other.db") + "\r\n[OTHER]\r\nk=v\r\n").toUtf8());
    openWindow();
    EXPECT_TRUE(desktop.messages.isEmpty());
    EXPECT_FALSE(window->command("Удалять выбранный текст после маркировки")->isChecked());
    EXPECT_EQ(entries(window->searchTab()->themeList()), QStringList{"Море"});
    window->command("Удалять выбранный текст после маркировки")->trigger();
    EXPECT_TRUE(state->deleteMarkedText);
    closeWindow();
    const platform::IniFile ini = settingsFile();
    // A section the program does not use must survive the rewrite of the ini.
    EXPECT_EQ(ini.readString("OTHER", "k"), "v");
    EXPECT_EQ(ini.readString("EDIT", "DeleteMarkedText"), "1");
}

TEST_F(CollectionWindowTest, ChosenCollectionIsKeptForTheNextRunAndClearsTheResults) {
    writeDatabase({{"Бой", "", "", "Т", "1", "А", "Н", "старая"}});
    const QString other = dir.filePath("other.db");
    writeCollection(other, {{"Сон", "", "", "Т", "1", "А", "Н", "новая"}});
    openWindow();
    window->searchTab()->search();
    window->searchTab()->grid()->setCurrentIndex(window->searchTab()->results()->index(0, 1));
    window->searchTab()->showCurrentPassage();
    ASSERT_EQ(window->searchTab()->passageText().text(), "старая");

    // The queued answer picks other.db in the next file dialog. Choosing a collection must clear
    // the result grid and the passage, with no message, and the dialog is expected to have an
    // empty filter.
    desktop.fileAnswers.append(platform::FakeDesktop::accept(other));
    trigger("Выбрать");
    EXPECT_TRUE(desktop.messages.isEmpty());
    EXPECT_TRUE(window->searchTab()->results()->isEmptyResult());
    EXPECT_EQ(window->searchTab()->passageText().text(), "");
    ASSERT_EQ(desktop.fileRequests.size(), 1);
    EXPECT_TRUE(desktop.fileRequests[0].filter.isEmpty());
    closeWindow();

    // A new window must reopen the chosen collection, which shows that the choice was saved.
    openWindow();
    EXPECT_EQ(state->databasePath, other);
    EXPECT_EQ(entries(window->searchTab()->themeList()), QStringList{"Сон"});
}

// Choosing a missing file shows the connection error, does not create the file and leaves the
// store closed, yet the path is still written to the settings.
TEST_F(CollectionWindowTest, ChoosingAMissingFileKeepsItsPath) {
    writeDatabase({});
    openWindow();
    const QString missing = dir.filePath("gone.db");
    desktop.fileAnswers.append(platform::FakeDesktop::accept(missing));
    trigger("Выбрать");
    EXPECT_EQ(desktop.messageTexts(),
              QStringList{"Ошибка подключения к базе данных\n" + platform::sqliteErrorText(SQLITE_CANTOPEN)});
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(state->store.isOpen());
    closeWindow();
    EXPECT_EQ(settingsFile().readString("GLOBAL", "DataBase"), missing);
}

// Switching from tab 1 to tab 0 and back must reset every list's selection to -1 and empty the
// section list, while the result grid keeps its single row.
TEST_F(CollectionWindowTest, SwitchingBackToSearchDropsTheChoicesButKeepsTheGrid) {
    writeDatabase({{"Бой", "", "", "Т", "1", "А", "Н", "x"}, {"Сон", "", "", "Т", "2", "А", "Н", "y"}});
    openWindow();
    SearchTab *tab = window->searchTab();
    choose(tab->themeList(), "Бой");
    tab->search();
    ASSERT_EQ(tab->results()->rowCount(), 1);
    window->tabs()->setCurrentIndex(0);
    window->tabs()->setCurrentIndex(1);
    for (QComboBox *list : {tab->themeList(), tab->sectionList(), tab->subsectionList(), tab->typeList(),
                            tab->authorsList(), tab->titleList()})
        EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_TRUE(entries(tab->sectionList()).isEmpty());
    EXPECT_EQ(tab->results()->cell(ResultTableModel::Theme, 0), "Бой");
    EXPECT_EQ(tab->results()->rowCount(), 1);
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(CollectionWindowTest, OpenedTextTakesItsEncodingAndTheCaption) {
    writeDatabase({});
    openWindow();
    const QString file = dir.filePath("т/текст.txt");
    // The file lies in a subfolder with a Cyrillic name, starts with a UTF-8 byte order mark and
    // uses an LF line end.
    test_support::writeBytes(file, QByteArray("\xEF\xBB\xBF") + QStringLiteral("Привет\nмир").toUtf8());
    struct Case { int encoding; QString text; };
    // Both cases expect the LF to come back as CRLF; only the Utf8 case drops the byte order mark,
    // while the Ansi case reads the same bytes as single-byte characters.
    const Case cases[] = {
        {platform::Utf8, "Привет\r\nмир"},
        {platform::Ansi, QString::fromUtf16(u"п»їРџСЂРёРІРµС‚\r\nРјРёСЂ")},
    };
    for (const Case &c : cases) {
        desktop.fileAnswers.append(platform::FakeDesktop::accept(file, c.encoding));
        trigger("Открыть");
        EXPECT_EQ(window->markingTab()->text().text(), c.text);
        EXPECT_EQ(window->windowTitle(), "Dalvenne - " + file);
        EXPECT_EQ(window->tabs()->currentIndex(), 0);
        EXPECT_EQ(state->textEncoding, c.encoding);
    }
    // The second dialog is expected to offer an encoding choice, preset to Utf8, the encoding in
    // use after the first open.
    ASSERT_EQ(desktop.fileRequests.size(), 2);
    EXPECT_TRUE(desktop.fileRequests[1].withEncoding);
    EXPECT_EQ(desktop.fileRequests[1].encodingIndex, platform::Utf8);

    // A file that cannot be read leaves text and caption as they were.
    desktop.fileAnswers.append(platform::FakeDesktop::accept(dir.filePath("нет.txt"), platform::Utf8));
    // The queued file does not exist: exactly one error is shown, and the caption and text keep
    // the values from the Ansi open.
    trigger("Открыть");
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(window->windowTitle(), "Dalvenne - " + file);
    EXPECT_EQ(window->markingTab()->text().text(), cases[1].text);
}

// Starting from one row, importing the source with the program's schema adds 2 rows, for 3. The
// file with no "scenes" table fails with the SQLite message and an error icon. The missing file
// gives the connection error with no icon and is not created. The count stays at 3 after each
// failure.
TEST_F(CollectionWindowTest, ImportReportsWhatItAdded) {
    writeDatabase({{"Бой", "", "", "Т", "4", "А", "Н", "есть"}});
    const QString source = dir.filePath("source.db");
    writeCollection(source, {{"A", "", "", "", "1", "", "", "раз"}, {"B", "", "", "", "2", "", "", "два"}});
    const QString foreign = dir.filePath("foreign.db");
    {
        platform::SqliteDatabase db;
        ASSERT_TRUE(db.open(foreign, platform::SqliteDatabase::ReadWriteCreate));
        ASSERT_TRUE(db.exec("create table other (x)"));
    }
    openWindow();
    struct Case { QString file; QString message; platform::MessageIcon icon; qint64 rows; };
    const Case cases[] = {
        {source, "Проимпортированно записей: 2", platform::MessageIcon::None, 3},
        {foreign, "нет такой таблицы: scenes", platform::MessageIcon::Error, 3},
        {dir.filePath("missing.db"), "Ошибка подключения к базе данных\n" + platform::sqliteErrorText(SQLITE_CANTOPEN),
         platform::MessageIcon::None, 3},
    };
    // The messages are cleared per case and exactly one is expected; the text is only checked to
    // contain the expected part, because it may carry more, such as the path.
    for (const Case &c : cases) {
        desktop.messages.clear();
        desktop.fileAnswers.append(platform::FakeDesktop::accept(c.file));
        trigger("Импортировать данные");
        ASSERT_EQ(desktop.messages.size(), 1) << c.file.toStdString();
        EXPECT_TRUE(desktop.messages[0].text.contains(c.message)) << desktop.messages[0].text.toStdString();
        EXPECT_EQ(desktop.messages[0].icon, c.icon);
        EXPECT_EQ(rowCount(database()), c.rows);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing.db")));
    // Cancelling the dialog does nothing.
    desktop.messages.clear();
    // No answer is queued, so the dialog counts as cancelled, and no message may follow.
    trigger("Импортировать данные");
    EXPECT_TRUE(desktop.messages.isEmpty());
}

// No collection file was written, so import must report the connection error at once and never
// open a file dialog.
TEST_F(CollectionWindowTest, ImportChecksTheCollectionBeforeAsking) {
    openWindow();
    desktop.messages.clear();
    trigger("Импортировать данные");
    EXPECT_EQ(desktop.messageTexts(),
              QStringList{"Ошибка подключения к базе данных\n" + platform::sqliteErrorText(SQLITE_CANTOPEN)});
    EXPECT_TRUE(desktop.fileRequests.isEmpty());
}

// Answering no keeps both rows; answering yes deletes them all with no message beyond the
// question.
TEST_F(CollectionWindowTest, DeleteAllAsksFirst) {
    writeDatabase({{"Бой", "", "", "Т", "4", "А", "Н", "a"}, {"Сон", "", "", "Т", "4", "А", "Н", "b"}});
    openWindow();
    desktop.answers.append(false);
    trigger("Удалить все записи");
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].question);
    EXPECT_EQ(desktop.messages[0].caption, "Вы уверены, что хотите очистить базу данных?");
    EXPECT_EQ(desktop.messages[0].text, "Отменить операцию будет невозможно, все записи будут удалены!");
    EXPECT_EQ(desktop.messages[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(rowCount(database()), 2);

    desktop.messages.clear();
    desktop.answers.append(true);
    trigger("Удалить все записи");
    EXPECT_EQ(desktop.messages.size(), 1);   // the question only
    EXPECT_EQ(rowCount(database()), 0);
}

TEST_F(CollectionWindowTest, DeleteAllFailureAndClosedConnection) {
    writeDatabase({{"Бой", "", "", "Т", "4", "А", "Н", "a"}});
    {
        platform::SqliteDatabase db;
        ASSERT_TRUE(db.open(database(), platform::SqliteDatabase::ReadWrite));
        // The trigger aborts every delete, so clearing fails: the second message (after the
        // question) carries the constraint error text, and the row stays.
        ASSERT_TRUE(db.exec("create trigger refuse before delete on scenes begin select raise(abort, 'no'); end"));
    }
    openWindow();
    desktop.answers.append(true);
    trigger("Удалить все записи");
    EXPECT_EQ(desktop.messageTexts().value(1), "Ошибка выполнения команды очистки базы данных!\n" +
                                                    platform::sqliteErrorText(SQLITE_CONSTRAINT));
    EXPECT_EQ(rowCount(database()), 1);

    // With the store closed, delete-all still asks its question, but neither it nor compaction
    // shows anything more, so the question is the only message.
    state->store.close();
    desktop.messages.clear();
    desktop.answers.append(true);
    trigger("Удалить все записи");
    trigger("Сжать данные");
    EXPECT_EQ(desktop.messages.size(), 1);   // the question only
}

TEST_F(CollectionWindowTest, CompactSaysSo) {
    writeDatabase({{"Бой", "", "", "Т", "4", "А", "Н", "a"}});
    openWindow();
    trigger("Сжать данные");
    EXPECT_EQ(desktop.messageTexts(), QStringList{"База данных сжата"});
    EXPECT_EQ(queryColumn(database(), "pragma page_size"), QStringList{"16384"});
}

TEST_F(CollectionWindowTest, CopyAndPasteWorkOnTheCurrentTabsText) {
    writeDatabase({});
    openWindow();
    // A no-break space, a dash and a CRLF must reach the clipboard unchanged, and copying must
    // leave a selection in the passage editor.
    window->searchTab()->passageText().setText(QString::fromUtf16(u"сцена\u00A0—\r\nконец"));
    trigger("Копировать");
    EXPECT_EQ(desktop.clipboardText, QString::fromUtf16(u"сцена\u00A0—\r\nконец"));
    EXPECT_TRUE(window->searchTab()->passageEdit()->textCursor().hasSelection());

    window->tabs()->setCurrentIndex(0);
    window->markingTab()->text().setText("старый текст");
    desktop.clipboardText = "новый\r\nтекст";
    trigger("Вставить");
    EXPECT_EQ(window->markingTab()->text().text(), "новый\r\nтекст");
    // An empty clipboard must leave the marking text as it was.
    desktop.clipboardText.clear();
    trigger("Вставить");
    EXPECT_EQ(window->markingTab()->text().text(), "новый\r\nтекст");
}

TEST_F(CollectionWindowTest, HelpOpensTheLocalFileAndTheOnlinePage) {
    writeDatabase({});
    openWindow();
    // Local help opens Dalvenne.chm in the program folder. SITE_HOST with a value gives that host
    // plus the help path, and an empty SITE_HOST opens nothing, so exactly two URLs are expected.
    trigger("Справка");
    qputenv("SITE_HOST", "http://127.0.0.1:9");
    trigger("Сетевая справка (обновляется)");
    qputenv("SITE_HOST", "");
    trigger("Сетевая справка (обновляется)");
    qunsetenv("SITE_HOST");
    ASSERT_EQ(desktop.openedUrls.size(), 2);
    EXPECT_EQ(desktop.openedUrls[0], QUrl::fromLocalFile(dir.filePath("Dalvenne.chm")));
    EXPECT_EQ(desktop.openedUrls[1], QUrl("http://127.0.0.1:9/products/hethercombe/help/dalvenne/"));
    bool shown = false;
    // The about window is replaced by a callback, so the test only checks that the command reaches
    // it.
    window->setAboutShower([&] { shown = true; });
    trigger("О программе");
    EXPECT_TRUE(shown);
}

TEST_F(CollectionWindowTest, DeleteAllLeavesNoRowThatCouldNameALaterPassage) {
    // A collection made elsewhere: without AUTOINCREMENT the ids start again.
    {
        platform::SqliteDatabase db;
        ASSERT_TRUE(db.open(database(), platform::SqliteDatabase::ReadWriteCreate));
        ASSERT_TRUE(db.exec("create table scenes (id integer primary key, dt text, team text, section text,"
                            " subsection text, text_type text, quality text, authors text, bookname text, data text,"
                            " symbols integer, words integer, lines integer)"));
        ASSERT_TRUE(db.exec("insert into scenes (team, quality, data) values ('Бой', '1', 'старая'), ('Сон', '2', 'b')"));
    }
    openWindow();
    SearchTab *tab = window->searchTab();
    tab->search();
    // The test expects the passage with id 1 in grid row 1, selected through column 1.
    tab->grid()->setCurrentIndex(tab->results()->index(1, 1));
    tab->showCurrentPassage();
    ASSERT_EQ(tab->passageText().text(), "старая");

    desktop.answers.append(true);
    trigger("Удалить все записи");
    EXPECT_EQ(rowCount(database()), 0);
    EXPECT_TRUE(tab->results()->isEmptyResult());
    EXPECT_EQ(tab->passageText().text(), "");

    ASSERT_TRUE(state->store.addPassage({"Новая", "", "", "", "1", "", ""}, "новая", "2024-01-01 00:00:00"));
    ASSERT_EQ(queryColumn(database(), "select id from scenes"), QStringList{"1"});
    tab->grid()->setCurrentIndex(tab->results()->index(0, 1));
    tab->showCurrentPassage();
    tab->deleteSelected();
    EXPECT_EQ(tab->passageText().text(), "");
    EXPECT_EQ(queryColumn(database(), "select data from scenes"), QStringList{"новая"});
}

TEST_F(CollectionWindowTest, OpeningANamedPipeIsRefusedAtOnce) {
    writeDatabase({});
    openWindow();
    const QString pipe = dir.filePath("канал");
    // A FIFO with no writer: opening it must fail at once with an error naming the path, and it
    // must leave the text and the plain caption as they were.
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    window->markingTab()->text().setText("прежний");
    desktop.messages.clear();
    desktop.fileAnswers.append(platform::FakeDesktop::accept(pipe, platform::Utf8));
    trigger("Открыть");   // no writer ever comes: a blocking open would hang here
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages[0].icon, platform::MessageIcon::Error);
    EXPECT_TRUE(desktop.messages[0].text.contains(pipe)) << desktop.messages[0].text.toStdString();
    EXPECT_EQ(window->markingTab()->text().text(), "прежний");
    EXPECT_EQ(window->windowTitle(), "Dalvenne");
}

// A source whose "scenes" would make its rows while being read is refused by
// name before anything is read: a view or a virtual table may never end, a
// generated column may make gigabytes out of a few kilobytes, and so may a
// column added with a long default after the rows were written.
TEST_F(CollectionWindowTest, ImportRefusesASourceWhoseScenesIsNoPlainTable) {
    struct Case {
        const char *file;
        QString schema;
        const char *reason;
    };
    // The view is recursive with no limit; the computed table builds data with a generated column
    // over 40 rows; the defaults table adds a data column whose default is 1 MiB of 'x' after 1000
    // rows were written. Each case must fail by name with the path and its reason.
    const Case cases[] = {
        {"view.db",
         "create view scenes as with recursive r(n) as (select 1 union all select n + 1 from r)"
         " select n as id, '' as dt, 'Т' as team, '' as section, '' as subsection,"
         " '' as text_type, '1' as quality, '' as authors, '' as bookname, 'x' as data,"
         " 0 as symbols, 0 as words, 0 as lines from r;",
         "не таблица"},
        {"computed.db",
         "create table scenes (id integer primary key, dt text, team text, section text, subsection text,"
         " text_type text, quality text, authors text, bookname text,"
         " data text generated always as (printf('%.*c', 10, 'x')) virtual,"
         " symbols integer, words integer, lines integer);"
         "with recursive r(n) as (select 1 union all select n + 1 from r where n < 40)"
         " insert into scenes (team, quality) select 'Т', '1' from r;",
         "вычисляемые"},
        {"defaults.db",
         "create table scenes (id integer primary key, dt text, team text, section text, subsection text,"
         " text_type text, quality text, authors text, bookname text,"
         " symbols integer, words integer, lines integer);"
         "with recursive r(n) as (select 1 union all select n + 1 from r where n < 1000)"
         " insert into scenes (team, quality) select 'Т', '1' from r;"
         "alter table scenes add column data text default '" + QString(1 << 20, 'x') + "';",
         "значения по умолчанию"},
    };
    writeDatabase({{"Бой", "", "", "Т", "4", "А", "Н", "есть"}});
    openWindow();
    // The size is taken after the window has opened, so any growth from a partly run import shows
    // up as a change.
    const qint64 collectionSize = QFileInfo(database()).size();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString source = dir.filePath(c.file);
        {
            platform::SqliteDatabase db;
            ASSERT_TRUE(db.open(source, platform::SqliteDatabase::ReadWriteCreate));
            ASSERT_TRUE(db.execScript(c.schema));
        }
        desktop.messages.clear();
        desktop.fileAnswers.append(platform::FakeDesktop::accept(source));
        trigger("Импортировать данные");
        ASSERT_EQ(desktop.messages.size(), 1);
        EXPECT_EQ(desktop.messages[0].icon, platform::MessageIcon::Error);
        EXPECT_TRUE(desktop.messages[0].text.contains(source)) << desktop.messages[0].text.toStdString();
        EXPECT_TRUE(desktop.messages[0].text.contains(QString::fromUtf8(c.reason)))
            << desktop.messages[0].text.toStdString();
        // Both the row count and the file size must stay the same, so nothing was written to the
        // collection.
        EXPECT_EQ(rowCount(database()), 1);
        EXPECT_EQ(QFileInfo(database()).size(), collectionSize);
    }
}

// Every caption of the result grid reads whole in the window's font: a column
// narrower than its caption ("Символов" at 40 pixels) is widened, never one
// that is wide enough.
TEST_F(CollectionWindowTest, EveryGridCaptionShowsWhole) {
    writeDatabase({});
    openWindow();
    window->show();
    // Lets the show-time layout settle before the section sizes are read.
    QApplication::processEvents();
    QTableView *grid = window->searchTab()->grid();
    QHeaderView *header = grid->horizontalHeader();
    const QList<int> given = ResultTableModel::initialWidths();
    for (int c = 0; c < header->count(); ++c) {
        QStyleOptionHeader option;
        option.initFrom(header);
        option.text = grid->model()->headerData(c, Qt::Horizontal).toString();
        // The needed width is what the header's style asks for to draw the caption whole with the
        // header's font.
        const int needed = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
        EXPECT_GE(header->sectionSize(c), needed) << option.text.toStdString();
        EXPECT_GE(header->sectionSize(c), given[c]) << option.text.toStdString();
        // Columns given 100 pixels or more must keep their given width exactly, so only narrower
        // columns may have been widened.
        if (given[c] >= 100) EXPECT_EQ(header->sectionSize(c), given[c]) << option.text.toStdString();
    }
    window->hide();
}
