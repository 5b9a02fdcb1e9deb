// The embedded page view's context menu, opened by a right click on a real
// page. The web engine runs Chromium: as root (CI) it needs its sandbox off,
// and offscreen it must not try the GPU; both are set before the application
// object exists. When the engine cannot start here the test is skipped.

#include "platform/web/web_page_view.h"

#include "platform/ui/app_setup.h"
#include "tests/support/file_fixture.h"
#include "tests/support/web_test_app.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QtWebEngineWidgets/QWebEngineView>

#include <gtest/gtest.h>

#include <functional>

#include <signal.h>

namespace {

constexpr int kStartLimitMs = 90000;
constexpr int kMenuLimitMs = 30000;

QMenu *shownMenu() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible()) return menu;
    return nullptr;
}

// The captions of the menu's entries that are shown, separators left out.
QStringList captions(const QMenu *menu) {
    QStringList out;
    for (const QAction *action : menu->actions())
        if (action->isVisible() && !action->isSeparator()) out.append(action->text());
    return out;
}

}  // namespace

// Entries that need a window, a download or the developer tools, which this
// view does not offer, are left out; the rest is Russian.
TEST(WebPageView, ContextMenuIsRussianAndOffersOnlyWhatWorksHere) {
    ASSERT_TRUE(platform::installQtRussianTranslation(test_support::webTestApp()));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(120, 120, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(dir.filePath("p.png")));
    test_support::writeBytes(dir.filePath("page.html"),
                             "<!DOCTYPE html><html><body style='margin:0'>"
                             "<div style='height:60px'><a href='https://example.org/' "
                             "style='font-size:40px'>link</a></div>"
                             "<div style='height:60px;font-size:30px'>plain text</div>"
                             "<img src='p.png' style='display:block'></body></html>");

    platform::WebPageView view;
    view.setJavaScriptEnabled(false);
    view.resize(600, 400);
    view.show();
    view.showFile(dir.filePath("page.html"));
    auto *engine = view.findChild<QWebEngineView *>();
    ASSERT_NE(engine, nullptr);
    bool finished = false, crashed = false;
    QObject::connect(engine, &QWebEngineView::loadFinished, [&](bool) { finished = true; });
    QObject::connect(engine, &QWebEngineView::renderProcessTerminated, [&] { crashed = true; });
    if (!test_support::waitUntil([&] { return finished || crashed; }, kStartLimitMs) || crashed)
        GTEST_SKIP() << "the web engine did not start here";
    ASSERT_TRUE(test_support::waitUntil([&] { return engine->focusProxy() != nullptr; }, kMenuLimitMs));

    const QString leftOut[] = {"Сохранить страницу", "Исходный код страницы", "Открыть ссылку в новой вкладке",
                               "Открыть ссылку в новом окне", "Сохранить ссылку", "Сохранить изображение",
                               "Исследовать"};
    struct Case {
        const char *where;
        QPoint point;
        QStringList expected;
    };
    const Case cases[] = {
        {"text", QPoint(20, 90), {"Назад", "Вперёд", "Перезагрузить"}},
        {"link", QPoint(20, 30), {"Назад", "Вперёд", "Перезагрузить", "Скопировать адрес ссылки"}},
        {"picture", QPoint(60, 180),
         {"Назад", "Вперёд", "Перезагрузить", "Скопировать изображение", "Скопировать адрес изображения"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        QWidget *target = engine->focusProxy();
        QTest::mousePress(target, Qt::RightButton, {}, c.point);
        QTest::mouseRelease(target, Qt::RightButton, {}, c.point);
        ASSERT_TRUE(test_support::waitUntil([] { return shownMenu() != nullptr; }, kMenuLimitMs));
        QPointer<QMenu> menu = shownMenu();
        const QStringList shown = captions(menu);
        for (const QString &caption : leftOut) EXPECT_FALSE(shown.contains(caption)) << caption.toStdString();
        EXPECT_EQ(shown.join(" | ").toStdString(), c.expected.join(" | ").toStdString());
        menu->close();
        test_support::waitUntil([&] { return menu.isNull() || !menu->isVisible(); }, kMenuLimitMs);
    }
}

// A page whose render process is killed gives way to a Russian message in
// the view's place, with the program running on; the next page asked for
// brings the page back.
TEST(WebPageView, PageWhoseRenderProcessDiesIsReplacedByAMessage) {
    test_support::webTestApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test_support::writeBytes(dir.filePath("page.html"), "<html><body><p>Жили-были</p></body></html>");

    platform::WebPageView view;
    view.resize(500, 300);
    view.show();
    view.showFile(dir.filePath("page.html"));
    EXPECT_TRUE(view.unavailableMessage().isEmpty());
    auto *engine = view.findChild<QWebEngineView *>();
    ASSERT_NE(engine, nullptr);
    bool finished = false;
    QObject::connect(engine, &QWebEngineView::loadFinished, [&](bool ok) { finished = ok; });
    if (!test_support::waitUntil([&] { return finished; }, kStartLimitMs))
        GTEST_SKIP() << "the web engine did not start here";
    const qint64 renderer = engine->page()->renderProcessPid();
    ASSERT_GT(renderer, 0);

    ASSERT_EQ(::kill(pid_t(renderer), SIGKILL), 0);
    ASSERT_TRUE(test_support::waitUntil([&] { return !view.unavailableMessage().isEmpty(); }, kMenuLimitMs));
    EXPECT_TRUE(view.unavailableMessage().startsWith(
        "Страницу нельзя показать: процесс встроенного просмотра страниц был остановлен"))
        << view.unavailableMessage().toStdString();
    EXPECT_FALSE(engine->isVisible());

    finished = false;
    view.showFile(dir.filePath("page.html"));
    EXPECT_TRUE(view.unavailableMessage().isEmpty());
    EXPECT_TRUE(engine->isVisible());
    EXPECT_TRUE(test_support::waitUntil([&] { return finished; }, kStartLimitMs));
    EXPECT_NE(engine->page()->renderProcessPid(), renderer);
}
