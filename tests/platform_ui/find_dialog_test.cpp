/*
 * Checks two things: the find dialog's options and its findNext signal, and findInMemo, which
 * passes the memo's CR LF text and its selection to an injected search function and selects the
 * hit. A FakeDesktop records the beeps and message boxes that findInMemo raises, so each test can
 * count them.
 */
#include "platform/ui/find_dialog.h"

#include "platform/ui/fake_desktop.h"
#include "platform/ui/memo_adapter.h"
#include "tests/support/qt_app.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>

#include <gtest/gtest.h>

using test_support::testApp;

namespace {

// Holds the arguments that the injected search function last received. The -1 and false defaults
// make a call that never happened easy to spot.
struct SearchCall {
    QString text, what;
    int start = -1;
    bool down = false, matchCase = false, wholeWord = false;
    int selectionLength = -1;
};

}  // namespace

TEST(FindDialog, OptionsAndFindNext) {
    testApp();
    platform::FindDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), QString("Найти"));
    EXPECT_FALSE(dialog.isModal());
    auto *button = dialog.findChild<QPushButton *>("findNext");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());  // nothing to find yet

    const platform::FindOptions start = dialog.options();
    EXPECT_TRUE(start.down);
    EXPECT_FALSE(start.matchCase);
    EXPECT_FALSE(start.wholeWord);

    int presses = 0;
    QObject::connect(&dialog, &platform::FindDialog::findNext, [&] { ++presses; });
    // While the text field is empty, pressFindNext emits nothing, so the counter stays at 0.
    dialog.pressFindNext();
    EXPECT_EQ(presses, 0);

    dialog.findChild<QLineEdit *>("findText")->setText("мыла");
    dialog.findChild<QCheckBox *>("matchCase")->setChecked(true);
    dialog.findChild<QCheckBox *>("wholeWord")->setChecked(true);
    dialog.findChild<QRadioButton *>("up")->setChecked(true);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(presses, 1);
    const platform::FindOptions o = dialog.options();
    EXPECT_EQ(o.text, QString("мыла"));
    EXPECT_FALSE(o.down);
    EXPECT_TRUE(o.matchCase);
    EXPECT_TRUE(o.wholeWord);

    // Enter in the text field presses "Найти далее"; the dialog stays open.
    dialog.showDialog();
    // Return is sent straight to the text field. The count reaches 2 because the button click
    // above already counted once, and the dialog must still be visible afterwards.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog.findChild<QLineEdit *>("findText"), &press);
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(dialog.isVisible());
    dialog.findChild<QPushButton *>("cancel")->click();
    EXPECT_FALSE(dialog.isVisible());

    // The braces fill text, down, matchCase and wholeWord in that order, the same order
    // findInMemo's options use below.
    dialog.setOptions({"x", true, false, false});
    EXPECT_EQ(dialog.options().text, QString("x"));
    EXPECT_TRUE(dialog.options().down);
}

TEST(FindInMemo, SearchesEngineTextAndSelectsTheHit) {
    testApp();
    platform::FakeDesktop desktop;
    QPlainTextEdit edit;
    platform::MemoAdapter memo(&edit);
    memo.setText("мама\r\nмыла\r\nраму");
    memo.select(6, 2);  // "мы", after one CR LF

    SearchCall call;
    // Records every argument it is given and reports a hit at 13, whatever it is asked for.
    const auto search = [&](const QString &text, const QString &what, int start, bool down, bool matchCase,
                            bool wholeWord, int selectionLength) {
        call = {text, what, start, down, matchCase, wholeWord, selectionLength};
        return 13;  // "раму" at engine position 12
    };
    const int pos = platform::findInMemo(memo, {"раму", false, true, true}, search);
    EXPECT_EQ(pos, 13);
    EXPECT_EQ(call.text, QString("мама\r\nмыла\r\nраму"));
    EXPECT_EQ(call.what, QString("раму"));
    // The start and selection length passed to the search are the memo's engine positions from
    // select(6, 2), not widget positions.
    EXPECT_EQ(call.start, 6);
    EXPECT_FALSE(call.down);
    EXPECT_TRUE(call.matchCase);
    EXPECT_TRUE(call.wholeWord);
    EXPECT_EQ(call.selectionLength, 2);
    // The returned 13 is one-based: 4 + 2 + 4 + 2 = 12 is where "раму" begins in the engine text,
    // and its 4 characters become the selection.
    EXPECT_EQ(memo.selectionStart(), 12);
    EXPECT_EQ(edit.textCursor().selectedText(), QString("раму"));
    // A hit sounds no beep and shows no message.
    EXPECT_TRUE(desktop.messages.isEmpty());
    EXPECT_TRUE(desktop.beeps.isEmpty());
}

TEST(FindInMemo, NothingFoundBeepsThenTellsAndKeepsTheSelection) {
    testApp();
    platform::FakeDesktop desktop;
    QPlainTextEdit edit;
    platform::MemoAdapter memo(&edit);
    memo.setText("мама мыла раму");
    memo.select(2, 3);
    const auto none = [](const QString &, const QString &, int, bool, bool, bool, int) { return -1; };

    // Only the text is given, so every other option keeps its default, and the default beep kind
    // here is Exclamation.
    EXPECT_EQ(platform::findInMemo(memo, {"кот"}, none), -1);
    ASSERT_EQ(desktop.beeps.size(), 1);
    EXPECT_EQ(desktop.beeps[0], platform::BeepKind::Exclamation);
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(desktop.messages[0].text, QString("Искомая строка не найдена"));
    EXPECT_EQ(desktop.messages[0].caption, platform::applicationTitle());
    // A miss leaves the selection made by select(2, 3) exactly as it was.
    EXPECT_EQ(memo.selectionStart(), 2);
    EXPECT_EQ(memo.selectionLength(), 3);

    // The replace dialog's find sounds the default beep instead.
    platform::findInMemo(memo, {"кот"}, none, platform::BeepKind::Default);
    EXPECT_EQ(desktop.beeps.last(), platform::BeepKind::Default);

    // An empty text does nothing at all.
    EXPECT_EQ(platform::findInMemo(memo, {""}, none), -1);
    EXPECT_EQ(desktop.messages.size(), 2);
}
