/*
 * Exercises runWithProgress, which runs a piece of work and sets CollectionState::storeBusy while
 * it runs. Short work must show no progress dialog. Long work must show exactly one dialog while
 * the event loop keeps running. An exception thrown by the work must reach the caller with
 * storeBusy cleared. The dialog's cancel button must stop a store call that is waiting on a lock
 * held by another connection.
 */
#include "passage_collection/ui/long_task.h"

#include "passage_collection/engine/collection_state.h"
#include "collection_fixture.h"
#include "tests/support/qt_app.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

using namespace dalvenne;

namespace {

// Counts the progress dialogs that are still children of the window. After runWithProgress
// returns, this is expected to be 0.
int progressDialogsUnder(QWidget *window) {
    return int(window->findChildren<QProgressDialog *>().size());
}

}  // namespace

TEST(LongTask, QuickWorkShowsNoDialogAndLongWorkShowsOne) {
    test_support::testApp();
    CollectionState state;
    QWidget window;
    std::atomic<bool> busyInside{false};
    // The work records storeBusy as it sees it from inside. The checks below then show the flag is
    // set during the work and cleared after it.
    runWithProgress(state, &window, "Быстро", [&](const ProgressCallback &) { busyInside = state.storeBusy; });
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(state.storeBusy);
    EXPECT_EQ(progressDialogsUnder(&window), 0);

    int dialogsSeen = 0;
    int timerTicks = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++timerTicks;   // the event loop runs while the work goes on
        dialogsSeen = std::max(dialogsSeen, progressDialogsUnder(&window));
    });
    // The 50 ms timer samples the dialog count. Fifteen steps of 100 ms take about 1.5 s, which is
    // long enough for the dialog to appear and for more than ten ticks.
    watch.start(50);
    runWithProgress(state, &window, "Долго", [&](const ProgressCallback &progress) {
        for (int i = 1; i <= 15; ++i) {
            QThread::msleep(100);
            progress(i, 15);
        }
    });
    watch.stop();
    EXPECT_EQ(dialogsSeen, 1);
    EXPECT_GT(timerTicks, 10);
    EXPECT_EQ(progressDialogsUnder(&window), 0);
}

TEST(LongTask, AnExceptionOfTheWorkIsThrownAgain) {
    test_support::testApp();
    CollectionState state;
    // A null parent window is accepted, and storeBusy is still cleared when the work throws.
    EXPECT_THROW(runWithProgress(state, nullptr, "x", [](const ProgressCallback &) { throw std::runtime_error("boom"); }),
                 std::runtime_error);
    EXPECT_FALSE(state.storeBusy);
}

TEST(LongTask, CancelOnTheDialogStopsTheWaitForALock) {
    test_support::testApp();
    QTemporaryDir dir;
    const QString file = dir.filePath("c.db");
    writeCollection(file, {{"Бой", "", "", "Т", "1", "А", "Н", "a"}});
    CollectionState state;
    ASSERT_TRUE(state.store.open(file));
    platform::SqliteDatabase other;
    ASSERT_TRUE(other.open(file, platform::SqliteDatabase::ReadWrite));
    // The exclusive transaction on a second connection makes deleteAll wait on the lock until the
    // wait is cancelled.
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
    state.store.requestCancel();   // an old request is forgotten by the next run

    QWidget window;
    bool pressed = false;
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        for (QProgressDialog *dialog : window.findChildren<QProgressDialog *>()) {
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                // Only a visible button labelled Отмена is pressed, so the click waits until the
                // dialog is really on screen.
                if (button->text() != "Отмена" || !button->isVisible()) continue;
                pressed = true;
                // Through the dialog's window, as the window system delivers it.
                QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                                  button->mapTo(dialog, button->rect().center()));
                return;
            }
        }
    });
    // Every 50 ms the timer looks for the dialog and clicks its cancel button as soon as it
    // appears.
    press.start(50);
    bool deleted = true;
    runWithProgress(state, &window, "Удаление всех записей...",
                    [&](const ProgressCallback &) { deleted = state.store.deleteAll(); });
    press.stop();
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(deleted);
    // deleteAll returned false, and the store reports the cancel that came from the button.
    EXPECT_TRUE(state.store.cancelled());
    other.exec("ROLLBACK");
    other.close();
    // Once the other connection rolls back, the single row written by writeCollection is still
    // there, so the cancelled delete changed nothing.
    EXPECT_EQ(rowCount(file), 1);
}
