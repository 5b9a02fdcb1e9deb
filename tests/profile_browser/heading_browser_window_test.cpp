/*
 * Tests the heading browser window against Structure.db files built in a temporary folder. Each
 * test writes a database, either through the fixture helpers or by raw SQL. It then constructs the
 * window over a HeadingStore and that folder, and checks the section tabs, the subsection list and
 * the message boxes caught by the fake desktop. Tab changes drive subsection reads, so tests
 * switch tabs and check the list again. Some tests change the file between two switches to show
 * that each switch reads it anew. The failure cases pin which message appears, how often, and
 * whether the design tabs, no tabs or the tabs read so far are shown.
 */
#include "profile_browser/heading_browser_window.h"

#include "tests/support/qt_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/ui/fake_desktop.h"
#include "structure_fixture.h"

namespace {

using wyndlass::HeadingBrowserWindow;

// Registers the application environment with gtest before any test runs. The pointer is kept only
// so that the call happens during static initialisation.
[[maybe_unused]] const auto *const kApplication =
    ::testing::AddGlobalTestEnvironment(new test_support::ApplicationEnvironment("Wyndlass"));

// Gathers every tab label in order, so that a test can compare the whole tab row with one
// QStringList.
QStringList tabs(const HeadingBrowserWindow &form) {
    QStringList labels;
    for (int i = 0; i < form.sectionTabs()->count(); ++i) labels << form.sectionTabs()->tabText(i);
    return labels;
}

// Gathers the subsection list's item texts in display order, for whole-list comparisons.
QStringList listed(const HeadingBrowserWindow &form) {
    QStringList items;
    for (int i = 0; i < form.subsectionList()->count(); ++i) items << form.subsectionList()->item(i)->text();
    return items;
}

// These are the tabs expected when the database cannot be opened at all: a missing file, a
// non-database file, or a path that is not a regular file. A database that opens but yields no
// rows shows no tabs instead.
const QStringList kDesignTabs = {"Документы", "Тело", "Имущество", "Знания", "Дух"};

// Each test gets a fresh temporary folder, a fake desktop whose messages list records every
// message box, and a store. The window is built on the store and the folder. databasePath is the
// Structure.db in that folder, which the tests write before building the window.
class WyndlassWindow : public ::testing::Test {
protected:
    QString databasePath() const { return dir.filePath("Structure.db"); }

    QTemporaryDir dir;
    platform::FakeDesktop desktop;
    wyndlass::HeadingStore store;
};

}  // namespace

TEST_F(WyndlassWindow, ShowsSectionsAsTabsAndSubsectionsOfTheSelectedOne) {
    // The rows include a lower-case twin section, an apostrophe and an exact duplicate row, so
    // sorting, case and duplicates are all exercised in one window.
    writeStructure(databasePath(), {{"Тело", "Рост"}, {"Тело", "Вес"}, {"Дух", "Вера"},
                                    {"тело", "x"}, {"О'Нил", "a"}, {"Тело", "Рост"}});
    HeadingBrowserWindow form(store, dir.path());
    EXPECT_EQ(form.windowTitle(), "Wyndlass");
    // Sections are distinct and in code-point order. Д (U+0414) comes before О (U+041E), which
    // comes before Т (U+0422), and lower-case т (U+0442) comes after every upper-case letter.
    EXPECT_EQ(tabs(form), QStringList({"Дух", "О'Нил", "Тело", "тело"}));
    EXPECT_EQ(form.sectionTabs()->currentIndex(), 0);
    EXPECT_EQ(listed(form), QStringList({"Вера"}));

    struct Case { int tab; QStringList list; };
    // Each case selects a tab and expects that section's list. Tab 2 keeps the duplicate "Рост".
    // Ending on tab 0 shows that the list is replaced on each switch, not appended to.
    const Case cases[] = {
        {2, {"Вес", "Рост", "Рост"}},
        {1, {"a"}},
        {3, {"x"}},
        {0, {"Вера"}},
    };
    for (const Case &c : cases) {
        form.sectionTabs()->setCurrentIndex(c.tab);
        EXPECT_EQ(listed(form), c.list) << c.tab;
    }
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(WyndlassWindow, SectionNamesShowAsTheyAre) {
    // "&" in a name is no shortcut marker: the tab shows "A&B" and its
    // subsections are read for "A&B".
    writeStructure(databasePath(), {{"A&B", "один"}, {"&&", "два"}, {"Тело", "Рост"}});
    HeadingBrowserWindow form(store, dir.path());
    // The labels hold each "&" doubled, so that the tab bar draws a literal ampersand: "&&"
    // becomes "&&&&" and "A&B" becomes "A&&B". "&" (0x26) sorts before "A" and the Cyrillic names.
    EXPECT_EQ(tabs(form), QStringList({"&&&&", "A&&B", "Тело"}));
    // Selecting "A&&B" must query for the stored name "A&B", not the doubled label; otherwise
    // "один" would not be found.
    form.sectionTabs()->setCurrentIndex(1);
    EXPECT_EQ(listed(form), QStringList({"один"}));
    form.sectionTabs()->setCurrentIndex(0);
    EXPECT_EQ(listed(form), QStringList({"два"}));
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(WyndlassWindow, AMissingDatabaseIsReportedAndNeverCreated) {
    HeadingBrowserWindow form(store, dir.path());
    // A single message is expected, because the construction reports the open failure once.
    ASSERT_EQ(desktop.messageTexts(), QStringList({"Ошибка подключения к базе данных SQLite"}));
    EXPECT_EQ(desktop.messages.at(0).caption, "Wyndlass");
    EXPECT_EQ(tabs(form), kDesignTabs);
    EXPECT_EQ(form.subsectionList()->count(), 0);
    form.sectionTabs()->setCurrentIndex(1);  // a later change reads nothing, silently
    EXPECT_EQ(form.subsectionList()->count(), 0);
    EXPECT_EQ(desktop.messages.size(), 1);
    // Opening must not create the file it failed to find.
    EXPECT_FALSE(QFile::exists(databasePath()));
}

TEST_F(WyndlassWindow, AFileThatIsNotADatabaseIsAConnectionFailure) {
    {
        QFile file(databasePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file holds readable text with a header line, padded with 200 spaces, so it is not a
        // SQLite file.
        file.write("Section;Subsection\nТело;Рост\n" + QByteArray(200, ' '));
    }
    // The size is taken before the window exists, so that the final check shows the failed open
    // left the file untouched.
    const qint64 size = QFile(databasePath()).size();
    HeadingBrowserWindow form(store, dir.path());
    EXPECT_EQ(desktop.messageTexts(), QStringList({"Ошибка подключения к базе данных SQLite"}));
    EXPECT_EQ(tabs(form), kDesignTabs);
    EXPECT_EQ(form.subsectionList()->count(), 0);
    EXPECT_EQ(QFile(databasePath()).size(), size);
}

TEST_F(WyndlassWindow, AnEmptyTableGivesNoTabsAndNoMessage) {
    // An empty structure table opens without a message. Unlike a missing file, it gives no tabs at
    // all rather than the design tabs.
    writeStructure(databasePath(), {});
    HeadingBrowserWindow form(store, dir.path());
    EXPECT_EQ(form.sectionTabs()->count(), 0);
    EXPECT_EQ(form.subsectionList()->count(), 0);
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(WyndlassWindow, ADatabaseWithoutTheTableGivesNoTabsAndNoMessage) {
    {
        platform::SqliteDatabase db;
        ASSERT_TRUE(db.open(databasePath(), platform::SqliteDatabase::ReadWriteCreate));
        // The file is a valid database holding only an unrelated table.
        ASSERT_TRUE(db.exec("CREATE TABLE scenes (id INTEGER PRIMARY KEY)"));
    }
    HeadingBrowserWindow form(store, dir.path());
    EXPECT_EQ(form.sectionTabs()->count(), 0);
    EXPECT_EQ(form.subsectionList()->count(), 0);
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(WyndlassWindow, ReadsThatBreakOffAreReportedAndKeepTheirRows) {
    writeBreakingStructure(databasePath());
    HeadingBrowserWindow form(store, dir.path());
    // The sections broke off after "Дух": that tab stays, no list is loaded.
    EXPECT_EQ(desktop.messageTexts(), QStringList({"Облом!"}));
    // Only "Дух" was given out before the view failed. No list is loaded, not even for the tab
    // that is there.
    EXPECT_EQ(tabs(form), QStringList({"Дух"}));
    EXPECT_EQ(form.subsectionList()->count(), 0);

    // Adding a second tab does not move the current tab. setCurrentIndex(1) then reads "Тело",
    // whose read also breaks off: a second message appears, but "Вес" and "Рост" are kept.
    form.sectionTabs()->addTab("Тело");
    form.sectionTabs()->setCurrentIndex(1);
    EXPECT_EQ(desktop.messageTexts(), QStringList({"Облом!", "Облом!"}));
    EXPECT_EQ(listed(form), QStringList({"Вес", "Рост"}));

    // "Дух" reads completely, so switching back adds no third message.
    form.sectionTabs()->setCurrentIndex(0);
    EXPECT_EQ(listed(form), QStringList({"Вера"}));
    EXPECT_EQ(desktop.messages.size(), 2);
}

TEST_F(WyndlassWindow, EveryTabChangeReadsTheDatabaseAnew) {
    QList<QPair<QString, QString>> rows;
    for (int i = 0; i < 1000; ++i)
        rows.append({i % 2 ? "Дух" : "Тело", QString("Пункт %1").arg(i, 4, 10, QChar('0'))});
    writeStructure(databasePath(), rows);
    HeadingBrowserWindow form(store, dir.path());
    ASSERT_EQ(tabs(form), QStringList({"Дух", "Тело"}));
    // "Дух" is tab 0 and holds the 500 odd-numbered items.
    EXPECT_EQ(form.subsectionList()->count(), 500);
    form.sectionTabs()->setCurrentIndex(1);
    EXPECT_EQ(form.subsectionList()->count(), 500);
    {
        platform::SqliteDatabase writer;
        ASSERT_TRUE(writer.open(databasePath(), platform::SqliteDatabase::ReadWrite));
        // A second connection deletes every "Дух" item above "Пункт 0100", leaving the odd items
        // 0001 to 0099.
        ASSERT_TRUE(writer.exec("DELETE FROM structure WHERE section = 'Дух' AND subsection > 'Пункт 0100'"));
    }
    form.sectionTabs()->setCurrentIndex(0);
    QStringList expected;
    // Odd numbers from 1 to 99 give the 50 items the fresh read must show.
    for (int i = 1; i <= 99; i += 2) expected << QString("Пункт %1").arg(i, 4, 10, QChar('0'));
    EXPECT_EQ(listed(form), expected);
}

// The writer is the sqlite3 shell, a process of its own. It waits for no lock,
// so it fails if the window still holds the file between two tab changes.
TEST_F(WyndlassWindow, AChangeMadeByAnotherProcessShowsAtTheNextTabChange) {
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    // The test is skipped, not failed, on machines without the shell.
    if (shell.isEmpty()) GTEST_SKIP() << "no sqlite3 shell";
    QList<QPair<QString, QString>> rows;
    for (int i = 0; i < 1000; ++i)
        rows.append({i % 2 ? "Дух" : "Тело", QString("Пункт %1").arg(i, 4, 10, QChar('0'))});
    writeStructure(databasePath(), rows);
    HeadingBrowserWindow form(store, dir.path());
    ASSERT_EQ(tabs(form), QStringList({"Дух", "Тело"}));
    // The switch to "Тело" happens before the writer runs, so the switch back to tab 0 must read
    // the file again.
    form.sectionTabs()->setCurrentIndex(1);
    EXPECT_EQ(form.subsectionList()->count(), 500);

    QProcess writer;
    // With -bail the shell stops at the first error. A locked database therefore yields a non-zero
    // exit code, which the check after waitForFinished reports along with stderr.
    writer.start(shell, {"-bail", "-batch", databasePath()});
    ASSERT_TRUE(writer.waitForStarted());
    // Of the "Дух" items, only 0001 to 0009 survive the delete, and "Атеизм" is added. "Воля" is a
    // new section that must not become a tab.
    writer.write("DELETE FROM structure WHERE section = 'Дух' AND subsection > 'Пункт 0010';\n"
                 "INSERT INTO structure (section, subsection) VALUES ('Дух', 'Атеизм'),"
                 " ('Воля', 'Упрямство');\n");
    // Closing stdin ends the shell's batch input, so the shell exits after the two statements.
    writer.closeWriteChannel();
    ASSERT_TRUE(writer.waitForFinished(10000));
    ASSERT_EQ(writer.exitCode(), 0) << writer.readAllStandardError().toStdString();

    form.sectionTabs()->setCurrentIndex(0);
    // "Атеизм" sorts before "Пункт" because А (U+0410) precedes П (U+041F).
    EXPECT_EQ(listed(form), QStringList({"Атеизм", "Пункт 0001", "Пункт 0003", "Пункт 0005",
                                         "Пункт 0007", "Пункт 0009"}));
    // The tabs were read once, at the start; only the list follows the file.
    EXPECT_EQ(tabs(form), QStringList({"Дух", "Тело"}));
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(WyndlassWindow, OpensOnThePageOfSinglePoints) {
    writeStructure(databasePath(), {{"Тело", "Рост"}});
    HeadingBrowserWindow form(store, dir.path());
    // Two pages, with the second shown first and the tabs on the west side. The media tabs are
    // three, placed at the bottom.
    ASSERT_EQ(form.pageTabs()->count(), 2);
    EXPECT_EQ(form.pageTabs()->tabText(0), "Итоговая характеристика");
    EXPECT_EQ(form.pageTabs()->tabText(1), "Отдельные моменты");
    EXPECT_EQ(form.pageTabs()->currentIndex(), 1);
    EXPECT_EQ(form.pageTabs()->tabPosition(), QTabWidget::West);
    ASSERT_EQ(form.mediaTabs()->count(), 3);
    EXPECT_EQ(form.mediaTabs()->tabText(0), "Изображение");
    EXPECT_EQ(form.mediaTabs()->tabText(1), "Видео");
    EXPECT_EQ(form.mediaTabs()->tabText(2), "Звук");
    EXPECT_EQ(form.mediaTabs()->tabPosition(), QTabWidget::South);
}

// A Structure.db of a few kilobytes whose "structure" is a view over an
// endless recursive query: reading it stops at the time limit and the
// window reports a connection failure instead of hanging.
TEST_F(WyndlassWindow, ADatabaseThatNeverAnswersIsAConnectionFailure) {
    {
        platform::SqliteDatabase db;
        ASSERT_TRUE(db.open(databasePath(), platform::SqliteDatabase::ReadWriteCreate));
        // The recursion has no bound and the WHERE clause rejects every row, so the query returns
        // nothing and never finishes on its own.
        ASSERT_TRUE(db.exec(
            "CREATE VIEW structure AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
            " SELECT 'Тело' AS section, i AS subsection FROM n WHERE i < 0"));
    }
    HeadingBrowserWindow form(store, dir.path());
    EXPECT_EQ(desktop.messageTexts(), QStringList({"Ошибка подключения к базе данных SQLite"}));
    // Here the tab row stays empty; the design tabs are not shown.
    EXPECT_TRUE(tabs(form).isEmpty());
    EXPECT_EQ(form.subsectionList()->count(), 0);
}

// Circularly defined views: "structure" is there but cannot be read, which
// the window reports as a connection failure, at the start and at a change of
// tab.
TEST_F(WyndlassWindow, ATableThatCannotBeReadIsAConnectionFailure) {
    {
        platform::SqliteDatabase db;
        ASSERT_TRUE(db.open(databasePath(), platform::SqliteDatabase::ReadWriteCreate));
        ASSERT_TRUE(db.execScript("CREATE VIEW a AS SELECT * FROM structure;"
                                  "CREATE VIEW structure AS SELECT * FROM a;"));
    }
    HeadingBrowserWindow form(store, dir.path());
    EXPECT_EQ(desktop.messageTexts(), QStringList({"Ошибка подключения к базе данных SQLite"}));
    EXPECT_TRUE(tabs(form).isEmpty());
    EXPECT_EQ(form.subsectionList()->count(), 0);

    // On an empty tab bar the added tab becomes current. That change triggers a subsection read,
    // which fails again and adds the second message.
    form.sectionTabs()->addTab("Тело");
    EXPECT_EQ(desktop.messageTexts(), QStringList({"Ошибка подключения к базе данных SQLite",
                                                   "Ошибка подключения к базе данных SQLite"}));
    EXPECT_EQ(form.subsectionList()->count(), 0);
}

// A view that builds values far too long for a heading: the read stops at
// once and the message names the file and the reason.
TEST_F(WyndlassWindow, AValueTooLongForAHeadingIsReportedWithTheFile) {
    {
        platform::SqliteDatabase db;
        ASSERT_TRUE(db.open(databasePath(), platform::SqliteDatabase::ReadWriteCreate));
        // Each of the three rows builds a section of hex(zeroblob(100000001 + ...)), over 200
        // million characters each. Only one message is allowed, so the read must stop at the first
        // row.
        ASSERT_TRUE(db.execScript("CREATE TABLE raw (n INTEGER); INSERT INTO raw VALUES (1), (2), (3);"
                                  "CREATE VIEW structure AS SELECT hex(zeroblob(100000000 + n)) AS section,"
                                  " 'a' AS subsection FROM raw;"));
    }
    HeadingBrowserWindow form(store, dir.path());
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messageTexts().at(0).contains(databasePath())) << desktop.messageTexts().at(0).toStdString();
    // The message must name the file and contain "длиннее".
    EXPECT_TRUE(desktop.messageTexts().at(0).contains("длиннее")) << desktop.messageTexts().at(0).toStdString();
    EXPECT_TRUE(tabs(form).isEmpty());
    EXPECT_EQ(form.subsectionList()->count(), 0);
}

// Structure.db as a FIFO, a device or a folder: the window reports a
// connection failure at once. Should the window wait on the FIFO, a helper
// feeds it after a while, so the test fails instead of hanging.
TEST_F(WyndlassWindow, AStructureDbThatIsNotARegularFileIsAConnectionFailure) {
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(dir.filePath("folder")));
    // A FIFO, a character device that never ends, and a folder, each reached through a symbolic
    // link named Structure.db.
    const QString targets[] = {fifo, "/dev/zero", dir.filePath("folder")};
    for (const QString &target : targets) {
        // The previous target's link is removed before the next one is linked.
        QFile::remove(databasePath());
        ASSERT_TRUE(QFile::link(target, databasePath())) << target.toStdString();
        // Messages are cleared so that each target must produce exactly one message of its own.
        desktop.messages.clear();
        std::atomic<bool> built = false;
        // The watchdog polls every 100 ms, up to 300 times (about 30 s). If the window is still
        // not built, it records a failure and writes 4096 zero bytes into the FIFO. O_RDWR lets it
        // open the pipe without waiting for a reader, which wakes a reader blocked on it.
        std::thread feeder([&] {
            for (int i = 0; i < 300 && !built; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (built) return;
            ADD_FAILURE() << "the window waited on " << target.toStdString();
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
            if (fd < 0) return;
            const QByteArray zeros(4096, '\0');
            [[maybe_unused]] const auto written = ::write(fd, zeros.constData(), size_t(zeros.size()));
            ::close(fd);
        });
        {
            // A fresh store per target keeps one target's open state from carrying into the next.
            wyndlass::HeadingStore fresh;
            HeadingBrowserWindow form(fresh, dir.path());
            // The flag is set right after construction, so the watchdog returns at its next poll.
            // The join comes before the checks so that the thread never outlives the locals it
            // captured.
            built = true;
            feeder.join();
            EXPECT_EQ(desktop.messageTexts(), QStringList({"Ошибка подключения к базе данных SQLite"}))
                << target.toStdString();
            EXPECT_EQ(tabs(form), kDesignTabs) << target.toStdString();
            EXPECT_EQ(form.subsectionList()->count(), 0);
        }
    }
}
