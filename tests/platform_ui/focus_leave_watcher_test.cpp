/*
 * Checks that onFocusLeave calls its callback only when focus goes from an editable combo box to
 * another control. Moving focus into the combo's own line edit, or opening and closing its
 * drop-down, must not count. Each test is skipped if the window never became active, because focus
 * changes are only delivered to an active window.
 */
#include "platform/ui/focus_leave_watcher.h"

#include "tests/support/qt_app.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FocusLeave : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::testApp();
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        combo = new QComboBox(window.get());
        combo->setEditable(true);
        combo->addItems({"a", "b"});
        other = new QLineEdit(window.get());
        layout->addWidget(combo);
        layout->addWidget(other);
        platform::onFocusLeave(combo, [this] { ++exits; });
        window->show();
        window->activateWindow();
        // Records whether the window became active, so each test can decide whether to skip.
        active = QTest::qWaitForWindowActive(window.get());
    }
    std::unique_ptr<QWidget> window;
    QComboBox *combo = nullptr;
    QLineEdit *other = nullptr;
    int exits = 0;
    bool active = false;
};

}  // namespace

TEST_F(FocusLeave, MovingToAnotherControlIsAnExit) {
    if (!active) GTEST_SKIP() << "no active window on this platform";
    combo->setFocus(Qt::OtherFocusReason);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(exits, 1);
    // Focus already sits in the line edit, so this move does not start from the combo and must not
    // count.
    other->setFocus(Qt::OtherFocusReason);   // not from the combo
    EXPECT_EQ(exits, 1);
}

TEST_F(FocusLeave, TheDropDownAndMovesInsideAreNot) {
    if (!active) GTEST_SKIP() << "no active window on this platform";
    combo->setFocus(Qt::OtherFocusReason);
    combo->lineEdit()->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(exits, 0);
    combo->showPopup();
    // Processing events lets the popup's show and hide, and any focus changes they cause, be
    // delivered before the count is checked.
    QApplication::processEvents();
    combo->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(exits, 0);
}
