// Smoke test: a preview page written by the engine, shown in the embedded web
// view as the story window shows it (scripts off, scrolled by the fragment),
// loads with its picture from the library beside it.
//
// The web engine runs Chromium: as root (CI) it needs its sandbox off, and
// offscreen it must not try the GPU. Both are set here before the application
// object exists. When the engine cannot start at all on this machine the test
// is skipped rather than failed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVariant>
#include <QtWebEngineWidgets/QWebEngineView>

#include <cmath>
#include <functional>

#include "illustration/engine/html_page.h"
#include "illustration/engine/picture_tags.h"
#include "platform/web/web_page_view.h"
#include "tests/support/web_test_app.h"

namespace {

constexpr int kStartLimitMs = 90000;
constexpr int kAnswerLimitMs = 30000;

// A script answer from the page's isolated world, which runs even with the
// page's own scripts off.
QVariant ask(QWebEngineView *view, const QString &script) {
    bool answered = false;
    QVariant answer;
    view->page()->runJavaScript(script, 1, [&](const QVariant &v) {
        answer = v;
        answered = true;
    });
    test_support::waitUntil([&] { return answered; }, kAnswerLimitMs);
    return answer;
}

}  // namespace

TEST(PreviewRender, PageLoadsWithItsPictureAndScrollsToTheCaret) {
    test_support::webTestApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(QDir().mkpath(dir.filePath("actors/Ann")));
    ASSERT_TRUE(picture.save(dir.filePath("actors/Ann/ann1.png")));

    // A long story with the tag near its end and the caret just after it.
    QString story;
    for (int i = 0; i < 400; ++i) story += QString::fromUtf8("Строка номер %1 длинного рассказа.\r\n").arg(i);
    const QString tag = brindleton::pictureTagLineFor("Ann", dir.filePath("actors/Ann/ann1.png"),
                                                        dir.filePath("actors/"));
    const brindleton::TagInsertion r =
        brindleton::insertTagLine(story, int(story.size()) - 10, tag, {true, true});
    const QString file = brindleton::previewFilePath(dir.filePath("story.txt"), QString());
    QString error;
    ASSERT_TRUE(brindleton::writePreviewFile(file, r.text, r.caret, int(r.storedTag.size()),
                                               brindleton::PageStyle{}, &error))
        << error.toStdString();

    platform::WebPageView view;
    view.setJavaScriptEnabled(false);
    view.resize(900, 600);
    view.show();
    view.showFile(file, QString::fromLatin1(brindleton::kPreviewAnchor));
    auto *engine = view.findChild<QWebEngineView *>();
    ASSERT_NE(engine, nullptr);
    bool finished = false, ok = false, crashed = false;
    QObject::connect(engine, &QWebEngineView::loadFinished, [&](bool success) {
        finished = true;
        ok = success;
    });
    QObject::connect(engine, &QWebEngineView::renderProcessTerminated, [&] { crashed = true; });
    if (!test_support::waitUntil([&] { return finished || crashed; }, kStartLimitMs) || crashed)
        GTEST_SKIP() << "the web engine did not start here";
    ASSERT_TRUE(ok);
    EXPECT_EQ(engine->url().fragment().toStdString(), "CurrentPosition");

    EXPECT_EQ(ask(engine, "document.querySelectorAll('img.im').length").toInt(), 1);
    EXPECT_EQ(ask(engine, "document.images[0].naturalWidth").toInt(), 40);
    EXPECT_EQ(ask(engine, "document.getElementsByName('CurrentPosition').length").toInt(), 1);
    EXPECT_EQ(ask(engine, "getComputedStyle(document.querySelector('.col')).columnCount").toString().toStdString(),
              "4");
    // Scrolled down to the anchor by the fragment alone.
    EXPECT_TRUE(test_support::waitUntil([&] { return ask(engine, "window.scrollY").toDouble() > 0; }, kAnswerLimitMs));
}

TEST(PreviewRender, ShowingTheRewrittenPageAgainScrollsToTheNewCaret) {
    test_support::webTestApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString story;
    for (int i = 0; i < 600; ++i) story += QString::fromUtf8("Строка номер %1.\r\n").arg(i);
    const QString file = brindleton::previewFilePath(dir.filePath("story.txt"), QString());
    brindleton::PageStyle style;
    style.columnCount = "1";

    platform::WebPageView view;
    view.setJavaScriptEnabled(false);
    view.resize(900, 600);
    view.show();
    QWebEngineView *engine = nullptr;
    int loads = 0;
    bool crashed = false;
    // Shows the page with the caret at position caret; false when the engine
    // did not load it.
    const auto showAt = [&](int caret) {
        EXPECT_TRUE(brindleton::writePreviewFile(file, story, caret, 0, style));
        const int before = loads;
        view.showFile(file, QString::fromLatin1(brindleton::kPreviewAnchor));
        if (!engine) {
            engine = view.findChild<QWebEngineView *>();
            QObject::connect(engine, &QWebEngineView::loadFinished, [&](bool) { ++loads; });
            QObject::connect(engine, &QWebEngineView::renderProcessTerminated, [&] { crashed = true; });
        }
        return test_support::waitUntil([&] { return loads > before || crashed; }, kStartLimitMs) && !crashed;
    };
    // Where the anchor stands in the view: 0 at the top edge.
    const auto anchorTop = [&] {
        return ask(engine, "document.getElementsByName('CurrentPosition')[0].getBoundingClientRect().top")
            .toDouble();
    };
    const auto anchorShown = [&] {
        const double top = anchorTop();
        return top >= 0 && top < ask(engine, "window.innerHeight").toDouble();
    };

    if (!showAt(int(story.size()) - 5)) GTEST_SKIP() << "the web engine did not start here";
    EXPECT_TRUE(test_support::waitUntil(anchorShown, kAnswerLimitMs)) << anchorTop();
    ASSERT_TRUE(showAt(100));
    EXPECT_TRUE(test_support::waitUntil(anchorShown, kAnswerLimitMs)) << anchorTop();
    ASSERT_TRUE(showAt(int(story.size()) / 2));
    EXPECT_TRUE(test_support::waitUntil(anchorShown, kAnswerLimitMs)) << anchorTop();
}

