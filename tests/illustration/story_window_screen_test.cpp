// Brindleton's window on screens of a known size. The offscreen platform is
// given two screens before the application object exists: a 1280 x 1000 one,
// as a common desktop, and a 1280 x 600 one beside it, too low for two rows
// of the largest thumbnails.

#include "illustration/ui/story_window.h"

#include "illustration/ui/thumbnail_grid.h"
#include "platform/ui/fake_desktop.h"
#include "tests/support/file_fixture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

using brindleton::BrindletonState;
using brindleton::StoryWindow;

namespace {

QApplication &appWithTwoScreens() {
    static QTemporaryDir configDir;
    static QApplication *app = [] {
        const QString config = configDir.filePath("screens.json");
        test_support::writeBytes(config, R"({"screens": [
            {"name": "desktop", "x": 0, "y": 0, "width": 1280, "height": 1000},
            {"name": "low", "x": 1280, "y": 0, "width": 1280, "height": 600}]})");
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
        static int argc = 1;
        static char *argv[] = {program_invocation_name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

QScreen *screenNamed(const QString &name) {
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->name() == name) return screen;
    return nullptr;
}

class StoryWindowScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        appWithTwoScreens();
        state.programFolder = dir.path();
        window = std::make_unique<StoryWindow>(state);
    }

    // Shows the window on the named screen, centred as at start-up.
    void showOn(const QString &name) {
        QScreen *screen = screenNamed(name);
        ASSERT_NE(screen, nullptr) << name.toStdString();
        window->setScreen(screen);
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(50);
    }

    // Runs the event loop until the layouts have settled after a change of
    // the thumbnail size: the window's place, size and minimum height stay
    // the same for a while.
    void settle() {
        auto now = [this] { return std::pair{window->frameGeometry(), window->minimumHeight()}; };
        auto last = now();
        for (int steady = 0, rounds = 0; steady < 10 && rounds < 500; ++rounds) {
            QTest::qWait(10);
            steady = now() == last ? steady + 1 : 0;
            last = now();
        }
    }

    QTemporaryDir dir;
    BrindletonState state;
    platform::FakeDesktop desktop;
    std::unique_ptr<StoryWindow> window;
};

}  // namespace

TEST_F(StoryWindowScreenTest, LargerThumbnailsKeepTheWindowOnTheScreenAndSmallerGiveTheHeightBack) {
    for (const char *name : {"desktop", "low"}) {
        SCOPED_TRACE(name);
        showOn(name);
        const QRect available = screenNamed(name)->availableGeometry();
        const int startHeight = window->height();
        for (int size : {300, 150, 300, 20, 100}) {
            SCOPED_TRACE(size);
            window->setPictureSize(size);
            settle();
            EXPECT_TRUE(available.contains(window->frameGeometry()))
                << window->frameGeometry().top() << ".." << window->frameGeometry().bottom() << " min " << window->minimumHeight();
            // Back to the height it had, or as high as this screen allows.
            const int room = available.height() - (window->frameGeometry().height() - window->height());
            if (size <= 100) EXPECT_EQ(window->height(), std::min(startHeight, room));
        }
        window->hide();
    }
}

TEST_F(StoryWindowScreenTest, GridsAreOneRowOfCellsHighWhereTheScreenHasRoom) {
    showOn("desktop");
    for (int size : {150, 300, 20, 100}) {
        SCOPED_TRACE(size);
        window->setPictureSize(size);
        for (brindleton::ThumbnailGrid *grid : {window->characterGrid(), window->pictureGrid()}) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return grid->viewport()->height() >= grid->rowHeight(); }, 5000))
                << grid->viewport()->height() << " < " << grid->rowHeight();
        }
    }
}
