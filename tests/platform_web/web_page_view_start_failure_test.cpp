// Pages asked for where the web engine cannot start or cannot draw: run as
// root with the engine's sandbox left on, its helper program missing, or the
// helper failing to launch. Chromium would end the whole program; the view
// must instead say, in Russian and where the page would be, why no page is
// shown, and never switch the sandbox off itself.
//
// The engine reads its settings once per process, and the other web tests
// switch the sandbox off for their whole program, so each case runs in a
// child process (this program again, one test only) with the environment of
// that case; none of them inherits QTWEBENGINE_DISABLE_SANDBOX or
// QTWEBENGINE_CHROMIUM_FLAGS. This program does not use web_test_app.h for
// that reason.

#include "platform/web/web_page_view.h"

#include "tests/support/file_fixture.h"
#include "tests/support/qt_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

constexpr char kChildVariable[] = "WEB_PAGE_VIEW_START_FAILURE_CHILD";
constexpr char kMarker[] = "shown instead of the page: ";
constexpr int kMessageLimitMs = 60000;

bool runAsRoot() { return geteuid() == 0 || getuid() == 0; }

// Runs the event loop until the view shows a message or limitMs pass.
QString messageWithin(const platform::WebPageView &view, int limitMs) {
    QElapsedTimer timer;
    timer.start();
    while (view.unavailableMessage().isEmpty() && timer.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return view.unavailableMessage();
}

}  // namespace

// Run only as the child of the test below: asks for a local page, then for a
// page from the network, and prints what the view shows in place of each.
TEST(WebPageViewStartFailure, ChildAsksForPages) {
    if (!qEnvironmentVariableIsSet(kChildVariable)) GTEST_SKIP() << "run by WebPageViewStartFailure.ProgramKeepsRunning";
    platform::prepareWebEngine();
    test_support::testApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test_support::writeBytes(dir.filePath("story.html"), "<html><body><p>Жили-были</p></body></html>");

    platform::WebPageView view;
    view.resize(500, 300);
    view.show();
    view.showFile(dir.filePath("story.html"), "CurrentPosition");
    std::printf("%s%s\n", kMarker, messageWithin(view, kMessageLimitMs).toUtf8().constData());
    std::fflush(stdout);

    view.showUrl(QUrl("http://127.0.0.1:9/collection/"));
    EXPECT_EQ(view.requestedUrl(), QUrl("http://127.0.0.1:9/collection/"));
    std::printf("%s%s\n", kMarker, messageWithin(view, kMessageLimitMs).toUtf8().constData());
    std::fflush(stdout);
}

// The program lives on and the view tells why no page is shown, for a local
// page and for one from the network alike.
TEST(WebPageViewStartFailure, ProgramKeepsRunning) {
    if (qEnvironmentVariableIsSet(kChildVariable)) GTEST_SKIP();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString failingHelper = dir.filePath("QtWebEngineProcess");
    test_support::writeBytes(failingHelper, "#!/bin/sh\nexit 3\n");
    ASSERT_TRUE(QFile::setPermissions(failingHelper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    struct Case {
        const char *what;
        bool onlyAsRoot;
        std::vector<std::pair<QString, QString>> environment;
        QString shown;  // what the view shows, or how it begins
    };
    const Case cases[] = {
        {"as root with the sandbox on",
         true,
         {},
         "Страницу нельзя показать: встроенный просмотр страниц не работает с правами администратора (root), "
         "пока включена его защитная песочница. Запустите программу от имени обычного пользователя."},
        {"helper program missing",
         false,
         {{"QTWEBENGINEPROCESS_PATH", dir.filePath("missing/QtWebEngineProcess")}},
         "Страницу нельзя показать: не найдена программа QtWebEngineProcess, которая нужна встроенному "
         "просмотру страниц (искали: " + dir.filePath("missing/QtWebEngineProcess") + ")."},
        {"helper program fails to launch",
         false,
         {{"QTWEBENGINE_DISABLE_SANDBOX", "1"}, {"QTWEBENGINEPROCESS_PATH", failingHelper}},
         "Страницу нельзя показать: не удалось запустить процесс встроенного просмотра страниц"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.onlyAsRoot && !runAsRoot()) continue;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QTWEBENGINE_DISABLE_SANDBOX");
        environment.remove("QTWEBENGINE_CHROMIUM_FLAGS");
        environment.remove("QTWEBENGINEPROCESS_PATH");
        environment.insert(kChildVariable, "1");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // Chromium frees some objects through a base type of another size.
        environment.insert("ASAN_OPTIONS", "detect_leaks=0:new_delete_type_mismatch=0");
        for (const auto &[name, value] : c.environment) environment.insert(name, value);
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QString::fromLocal8Bit(program_invocation_name),
                    {"--gtest_filter=WebPageViewStartFailure.ChildAsksForPages"});
        ASSERT_TRUE(child.waitForStarted());
        ASSERT_TRUE(child.waitForFinished(300000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        const QString err = QString::fromUtf8(child.readAllStandardError());
        SCOPED_TRACE(("child's output:\n" + out + "\nchild's errors:\n" + err).toStdString());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0);
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test"));
        EXPECT_EQ(out.count(kMarker + c.shown), 2);
    }
}
