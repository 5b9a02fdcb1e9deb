// A page asked for as root, with the engine's sandbox left on, as a user who
// runs a program of the suite as root would: Chromium would end the program,
// so the view must not create the engine and must say why instead.
//
// The other web tests switch the sandbox off for the whole test program, so
// this one runs its check in a child process (this program again, one test
// only) whose environment never had QTWEBENGINE_DISABLE_SANDBOX nor
// QTWEBENGINE_CHROMIUM_FLAGS. It does not include web_test_app.h for that
// reason. Skipped when the tests do not run as root.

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

constexpr char kChildVariable[] = "WEB_PAGE_VIEW_AS_ROOT_CHILD";
constexpr char kMarker[] = "shown instead of the page: ";

const char kRootMessage[] =
    "Страницу нельзя показать: встроенный просмотр страниц не работает с правами администратора (root), "
    "пока включена его защитная песочница. Запустите программу от имени обычного пользователя.";

void processEventsFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

}  // namespace

// Run only as the child of the test below: asks for a local page and a page
// from the network, and prints what the view shows in their place.
TEST(WebPageViewAsRoot, ChildAsksForPages) {
    if (!qEnvironmentVariableIsSet(kChildVariable)) GTEST_SKIP() << "run by WebPageViewAsRoot.ProgramKeepsRunning";
    ASSERT_FALSE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"));
    platform::prepareWebEngine();
    test_support::testApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test_support::writeBytes(dir.filePath("story.html"), "<html><body><p>Жили-были</p></body></html>");

    platform::WebPageView view;
    view.resize(500, 300);
    view.show();
    view.showFile(dir.filePath("story.html"), "CurrentPosition");
    processEventsFor(500);
    std::printf("%s%s\n", kMarker, view.unavailableMessage().toUtf8().constData());
    EXPECT_FALSE(view.engineCreated());

    view.showUrl(QUrl("http://127.0.0.1:9/collection/"));
    processEventsFor(500);
    EXPECT_FALSE(view.engineCreated());
    EXPECT_EQ(view.requestedUrl(), QUrl("http://127.0.0.1:9/collection/"));
    std::printf("%s%s\n", kMarker, view.unavailableMessage().toUtf8().constData());
    std::fflush(stdout);
}

// The program lives on and the view tells, in Russian, why no page is shown;
// the sandbox is not switched off behind the user's back.
TEST(WebPageViewAsRoot, ProgramKeepsRunning) {
    if (qEnvironmentVariableIsSet(kChildVariable)) GTEST_SKIP();
    if (geteuid() != 0 && getuid() != 0) GTEST_SKIP() << "not run as root";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QTWEBENGINE_DISABLE_SANDBOX");
    environment.remove("QTWEBENGINE_CHROMIUM_FLAGS");
    environment.insert(kChildVariable, "1");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QString::fromLocal8Bit(program_invocation_name),
                {"--gtest_filter=WebPageViewAsRoot.ChildAsksForPages"});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(child.waitForFinished(300000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    const QString err = QString::fromUtf8(child.readAllStandardError());
    SCOPED_TRACE(("child's output:\n" + out + "\nchild's errors:\n" + err).toStdString());
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test"));
    const QString expected = QString(kMarker) + QString::fromUtf8(kRootMessage);
    EXPECT_EQ(out.count(expected), 2);
}
