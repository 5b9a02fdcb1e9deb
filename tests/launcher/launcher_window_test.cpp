/*
 * Runs the launcher window against a fake desktop and checks which programs it starts and which
 * help files or addresses it opens. These are driven from keys, menus, tile buttons and handlers,
 * and the tests also check its menus, fixed layout, update check and about box. Every window is
 * made over a fresh temporary folder, so expected paths are that folder plus a program name. Two
 * tests switch to the real program starter and run small shell scripts, to check that only the
 * file beside the launcher is started and that each press starts a new run.
 */
#include "launcher/launcher_window.h"

#include "tests/support/picture_warnings.h"
#include "tests/support/qt_app.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QPushButton>
#include <QToolButton>

#include "common/ui/about_box.h"
#include "platform/program_starter.h"
#include "platform/ui/fake_desktop.h"

using hethercombe::LauncherWindow;

namespace {

// Registered once at load time, so the named application environment is set up before any test
// runs.
[[maybe_unused]] const auto *const kApplication =
    ::testing::AddGlobalTestEnvironment(new test_support::ApplicationEnvironment("Hethercombe"));

const QStringList kPrograms = {"Trevallon", "Brindleton", "Orbelline", "Dalvenne", "Marlowick",
                               "Quenmoor", "Tovarle", "Lumbreck", "Wyndlass"};

// Builds folder/name plus suffix for each name, the form every expected path takes.
QStringList under(const QString &folder, const QStringList &names, const QString &suffix = {}) {
    QStringList paths;
    for (const QString &name : names) paths << folder + "/" + name + suffix;
    return paths;
}

// Local file URLs become paths so they compare with expected paths; any other URL is kept as its
// string form.
QStringList localFiles(const QList<QUrl> &urls) {
    QStringList files;
    for (const QUrl &url : urls) files << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    return files;
}

// Waits up to ten seconds for cond, serving events meanwhile.
template <class Cond>
bool waitFor(Cond cond) {
    // Polls every 20 ms while serving events. cond is checked once more after the deadline, so a
    // success at the last moment still counts.
    QElapsedTimer clock;
    clock.start();
    while (!cond() && clock.elapsed() < 10000) QTest::qWait(20);
    return cond();
}

// Sets an environment variable for one scope and puts the old state back.
class ScopedEnv {
public:
    // Records whether the variable was set, and its old value, before overwriting it.
    ScopedEnv(const char *name, const QByteArray &value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    // Puts back the old value, or removes the variable if it was unset, so one test's setting does
    // not reach the next.
    ~ScopedEnv() {
        if (wasSet_) qputenv(name_, old_); else qunsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char *name_;
    bool wasSet_;
    QByteArray old_;
};

class HethercombeWindow : public ::testing::Test {
protected:
    // Shows the window and makes it active, so its shortcuts answer keys.
    void showActive(LauncherWindow &form) {
        // Shortcuts only answer keys sent to an active window. The ASSERT inside this helper ends
        // only the helper, not the test.
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QTemporaryDir dir;
    platform::FakeDesktop desktop;
};

}  // namespace

TEST_F(HethercombeWindow, FunctionKeysStartEveryProgramBesideTheLauncher) {
    LauncherWindow form(dir.path());
    showActive(form);
    // F2 to F10 map to the nine tiles in order, and each starts the program of that name in the
    // launcher folder.
    for (int key = Qt::Key_F2; key <= Qt::Key_F10; ++key) QTest::keyClick(&form, Qt::Key(key));
    EXPECT_EQ(desktop.startedPrograms, under(dir.path(), kPrograms));
    EXPECT_TRUE(desktop.openedUrls.isEmpty());
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(HethercombeWindow, TheLaunchMenuNamesItsItemsInTileOrder) {
    LauncherWindow form(dir.path());
    const QList<QAction *> menus = form.menuBar()->actions();
    // There are exactly three top-level menus, and the launch menu lists the tiles in table order
    // with F2 to F10.
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), "Файл");
    EXPECT_EQ(menus[1]->text(), "Запуск");
    EXPECT_EQ(menus[2]->text(), "Помощь");
    QStringList captions, keys;
    for (QAction *action : menus[1]->menu()->actions()) {
        captions << action->text();
        keys << action->shortcut().toString();
    }
    EXPECT_EQ(captions, QStringList({"Trevallon", "Brindleton", "Orbelline", "Dalvenne", "Marlowick",
                                     "Quenmoor", "Tovarle", "Места", "Персонажи"}));
    EXPECT_EQ(keys, QStringList({"F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"}));

    QStringList file, help;
    // Separators are recorded as a dash so the order of items and dividers is checked; an empty
    // text after the bar means the item has no shortcut.
    for (QAction *action : menus[0]->menu()->actions())
        file << (action->isSeparator() ? "-" : action->text() + "|" + action->shortcut().toString());
    for (QAction *action : menus[2]->menu()->actions())
        help << (action->isSeparator() ? "-" : action->text() + "|" + action->shortcut().toString());
    EXPECT_EQ(file, QStringList({"Проверка обновлений|Ctrl+U", "-", "Выход|"}));
    EXPECT_EQ(help, QStringList({"Справка|F1", "-", "Сетевая справка (обновляется)|Shift+F1", "-",
                                 "О программе|Ctrl+F1"}));
}

TEST_F(HethercombeWindow, TileButtonsStartProgramsAndOpenTheirHelp) {
    LauncherWindow form(dir.path());
    ASSERT_EQ(form.startButtons.size(), 9);
    ASSERT_EQ(form.helpButtons.size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(form.startButtons[i]->text(), kPrograms[i]);
        EXPECT_EQ(form.helpButtons[i]->text(), "Справка");
        // Each start button starts its program, and each help button opens that program's .chm
        // file beside the launcher.
        form.startButtons[i]->click();
        form.helpButtons[i]->click();
    }
    EXPECT_EQ(desktop.startedPrograms, under(dir.path(), kPrograms));
    EXPECT_EQ(localFiles(desktop.openedUrls), under(dir.path(), kPrograms, ".chm"));
}

TEST_F(HethercombeWindow, HandlersKeepTheirTiles) {
    LauncherWindow form(dir.path());
    using Handler = void (LauncherWindow::*)();
    struct Case { Handler start; Handler help; const char *program; };
    const Case cases[] = {
        {&LauncherWindow::startTrevallon, &LauncherWindow::openTrevallonHelp, "Trevallon"},
        {&LauncherWindow::startBrindleton, &LauncherWindow::openBrindletonHelp, "Brindleton"},
        {&LauncherWindow::startOrbelline, &LauncherWindow::openOrbellineHelp, "Orbelline"},
        {&LauncherWindow::startDalvenne, &LauncherWindow::openDalvenneHelp, "Dalvenne"},
        {&LauncherWindow::startMarlowick, &LauncherWindow::openMarlowickHelp, "Marlowick"},
        {&LauncherWindow::startQuenmoor, &LauncherWindow::openQuenmoorHelp, "Quenmoor"},
        {&LauncherWindow::startTovarle, &LauncherWindow::openTovarleHelp, "Tovarle"},
        {&LauncherWindow::startLumbreck, &LauncherWindow::openLumbreckHelp, "Lumbreck"},
        {&LauncherWindow::startWyndlass, &LauncherWindow::openWyndlassHelp, "Wyndlass"},
    };
    // The records are cleared for each case, so each pair of handlers is shown to reach its own
    // tile and nothing else.
    for (const Case &c : cases) {
        desktop.startedPrograms.clear();
        desktop.openedUrls.clear();
        (form.*c.start)();
        (form.*c.help)();
        EXPECT_EQ(desktop.startedPrograms, QStringList({dir.path() + "/" + c.program}));
        EXPECT_EQ(localFiles(desktop.openedUrls), QStringList({dir.path() + "/" + c.program + ".chm"}));
    }
}

TEST_F(HethercombeWindow, HelpKeysOpenTheSuiteHelpAndTheOnlinePage) {
    // SITE_HOST supplies the host. F1 opens the suite help file beside the launcher, and Shift+F1
    // opens the online page under that host.
    ScopedEnv host("SITE_HOST", "https://example.org");
    LauncherWindow form(dir.path());
    showActive(form);
    QTest::keyClick(&form, Qt::Key_F1);
    QTest::keyClick(&form, Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_EQ(desktop.openedUrls.size(), 2);
    EXPECT_EQ(desktop.openedUrls[0], QUrl::fromLocalFile(dir.path() + "/Hethercombe.chm"));
    EXPECT_EQ(desktop.openedUrls[1], QUrl("https://example.org/products/hethercombe/help/"));
    EXPECT_TRUE(desktop.startedPrograms.isEmpty());
}

TEST_F(HethercombeWindow, WithoutASiteHostTheOnlineHelpOpensNothing) {
    // An empty host makes the online help do nothing, with no message.
    ScopedEnv host("SITE_HOST", "");
    LauncherWindow form(dir.path());
    form.openOnlineHelp();
    EXPECT_TRUE(desktop.openedUrls.isEmpty());
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(HethercombeWindow, FailedStartsAndOpensChangeNothing) {
    // Both fake results report failure. The calls are still recorded, but the window shows no
    // message and leaves the status bar empty.
    desktop.startResult = false;
    desktop.shellResult = false;
    LauncherWindow form(dir.path());
    form.startOrbelline();
    form.openOrbellineHelp();
    form.openSuiteHelp();
    EXPECT_EQ(desktop.startedPrograms.size(), 1);
    EXPECT_EQ(desktop.openedUrls.size(), 2);
    EXPECT_TRUE(desktop.messages.isEmpty());
    EXPECT_TRUE(form.statusBar()->currentMessage().isEmpty());
}

TEST_F(HethercombeWindow, TheUpdateCheckAnswersAfterASecondWithoutFreezing) {
    LauncherWindow form(dir.path());
    showActive(form);
    QElapsedTimer clock;
    clock.start();
    QTest::keyClick(&form, Qt::Key_U, Qt::ControlModifier);
    // The key handler must return well within the second, and the answer must arrive no earlier
    // than a second after the key.
    EXPECT_LT(clock.elapsed(), 900);  // the handler returned at once
    EXPECT_TRUE(desktop.messages.isEmpty());
    ASSERT_TRUE(waitFor([&] { return !desktop.messages.isEmpty(); }));
    EXPECT_GE(clock.elapsed(), 1000);
    EXPECT_EQ(desktop.messageTexts(), QStringList({"Обновлений нет"}));
    EXPECT_TRUE(desktop.startedPrograms.isEmpty());
    EXPECT_TRUE(desktop.openedUrls.isEmpty());
}

TEST_F(HethercombeWindow, CtrlF1ShowsTheAboutBoxModally) {
    LauncherWindow form(dir.path());
    common::AboutBox about(common::AboutBoxTexts::forProgram("Hethercombe"), &form);
    form.setAboutBox(&about);
    showActive(form);
    QStringList seen;
    // The key press does not return while the modal box is open, so the check and the accept are
    // queued first and run once the box's event loop is serving events.
    QTimer::singleShot(0, &about, [&] {
        seen << (about.isModal() && about.isVisible() ? "modal" : "not shown")
             << about.productName->text() << about.version->text();
        about.accept();
    });
    QTest::keyClick(&form, Qt::Key_F1, Qt::ControlModifier);
    EXPECT_EQ(seen, QStringList({"modal", "Hethercombe", "Версия 1.0"}));
    EXPECT_TRUE(desktop.startedPrograms.isEmpty());
    EXPECT_TRUE(desktop.openedUrls.isEmpty());
}

TEST_F(HethercombeWindow, TheWindowHasTheFixedLayoutOfTiles) {
    LauncherWindow form(dir.path());
    EXPECT_EQ(form.windowTitle(), "Hethercombe");
    EXPECT_EQ(form.width(), 919);
    // The client area below the menu bar is 723 pixels high, and equal minimum and maximum sizes
    // fix the window's size.
    EXPECT_EQ(form.height() - form.menuBar()->sizeHint().height(), 723);
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    // Tiles stand 210 pixels apart across and 220 down. Tile 4, for instance, is at left lefts[1]
    // = 240 and top tops[1] = 250.
    const int tops[] = {30, 250, 470};
    const int lefts[] = {30, 240, 450};
    for (int i = 0; i < 9; ++i) {
        const QWidget *tile = form.startButtons[i]->parentWidget();
        EXPECT_EQ(tile->geometry().topLeft(), QPoint(lefts[i % 3], tops[i / 3])) << i;
        EXPECT_EQ(tile->width(), 150);
        EXPECT_EQ(form.startButtons[i]->size(), QSize(130, 128));
        EXPECT_EQ(form.helpButtons[i]->size(), QSize(130, 45));
        EXPECT_GT(form.helpButtons[i]->y(), form.startButtons[i]->geometry().bottom());
        EXPECT_FALSE(form.startButtons[i]->icon().isNull());
        EXPECT_FALSE(form.helpButtons[i]->icon().isNull());
    }
}

// The two tests below start real processes: small shell scripts written by the
// test, run by their absolute path.

TEST_F(HethercombeWindow, AProgramOnThePathIsNeverStartedInsteadOfAMissingSibling) {
    // nullptr selects the real starter, so a process is really run.
    platform::setProgramStarter(nullptr);  // the real starter
    QTemporaryDir decoys;
    const QString marker = decoys.filePath("decoy-ran");
    const QString script = decoys.filePath("Orbelline");
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("#!/bin/sh\ntouch '" + marker + "'\n").toUtf8());
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The extra folder goes first on PATH. The launcher folder holds no program of that name, so
    // the only one a path search could find is the script that leaves the marker.
    ScopedEnv path("PATH", (decoys.path() + ":" + qgetenv("PATH")).toUtf8());

    LauncherWindow form(dir.path());
    showActive(form);
    const QRect before = form.geometry();
    QTest::keyClick(&form, Qt::Key_F4);
    // Half a second gives a started script time to leave its marker. The window must stay as it
    // was, with no message or modal dialog.
    QTest::qWait(500);
    EXPECT_FALSE(QFile::exists(marker));
    EXPECT_TRUE(desktop.messages.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.geometry(), before);
    EXPECT_EQ(form.windowTitle(), "Hethercombe");
    EXPECT_TRUE(form.statusBar()->currentMessage().isEmpty());
}

TEST_F(HethercombeWindow, EveryPressStartsAnotherInstance) {
    platform::setProgramStarter(nullptr);  // the real starter
    QTemporaryDir marks;
    const QString script = dir.filePath("Orbelline");
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // mktemp makes a new uniquely named file on each run, so the count of files is the count
        // of runs.
        file.write(("#!/bin/sh\nmktemp '" + marks.path() + "/run.XXXXXX' >/dev/null\n").toUtf8());
    }
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    LauncherWindow form(dir.path());
    showActive(form);
    QTest::keyClick(&form, Qt::Key_F4);
    QTest::keyClick(&form, Qt::Key_F4);
    const auto runs = [&] { return QDir(marks.path()).entryList(QDir::Files).size(); };
    EXPECT_TRUE(waitFor([&] { return runs() == 2; }));
    // A further wait checks that no third run follows.
    QTest::qWait(200);
    EXPECT_EQ(runs(), 2);
}

// The window and its tiles open without a warning about a picture that is
// missing or scaled before it exists.
TEST_F(HethercombeWindow, OpensWithoutPictureWarnings) {
    // Collects picture warnings while the window is made, shown, hidden and destroyed inside the
    // inner scope.
    test_support::PictureWarnings warnings;
    {
        LauncherWindow form(dir.path());
        form.show();
        QApplication::processEvents();
        form.hide();
    }
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.text();
}
