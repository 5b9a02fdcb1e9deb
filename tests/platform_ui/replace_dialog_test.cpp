/*
 * Tests the find-and-replace dialog shared by the programs, together with the memo helpers that
 * act on its options. ReplaceDialog holds the search text, the replacement and two flags. It
 * enables its three buttons only once a text is set, and each button emits its own signal.
 * replaceInMemo and replaceAllInMemo take those options plus a search or replace-all function, so
 * these tests pass two small QString-based functions defined here. FakeDesktop records beeps and
 * messages, which lets the not-found path be checked without a real message box.
 */
#include "platform/ui/replace_dialog.h"

#include "common/find_replace.h"
#include "platform/ui/fake_desktop.h"
#include "platform/ui/memo_adapter.h"
#include "tests/support/qt_app.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

using test_support::testApp;

namespace {

// A case-sensitive stand-in for the suite's search (the dialog is shared by
// every program; the programs pass common::findPos).
int plainFind(const QString &text, const QString &what, int start, bool down, bool matchCase, bool,
              int selectionLength) {
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // When the text at start already equals the search text over the selection length, the
    // downward search begins one character later so the current match is not found again. With
    // nothing selected in "мама\r\nмыла раму", the length is 0, so the search begins at 0 and
    // finds "мыла" at index 6.
    const qsizetype from = start + (text.mid(start, selectionLength).compare(what, cs) == 0 ? 1 : 0);
    qsizetype p = down ? text.indexOf(what, from, cs) : text.lastIndexOf(what, start, cs);
    // When nothing is found from start in the chosen direction, the search wraps around: downward
    // from the beginning, or upward from the end.
    if (p < 0) p = down ? text.indexOf(what, 0, cs) : text.lastIndexOf(what, -1, cs);
    // Positions are returned 1-based, so index 6 comes back as 7; -1 means not found.
    return p < 0 ? -1 : int(p) + 1;
}

QString plainReplaceAll(const QString &text, const QString &what, const QString &with, bool matchCase, bool,
                        int &count) {
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // The count comes from the original text before replacing; for "мама\r\n" and "а" it is 2.
    count = int(text.count(what, cs));
    QString out = text;
    return out.replace(what, with, cs);
}

}  // namespace

// The dialog is titled "Заменить" and is not modal, and all three buttons start disabled.
// pressReplaceAll with no text emits nothing. After setOptions gives a text, each click emits
// exactly its own signal once. options() then returns what was set, and findOptions() searches
// downward.
TEST(ReplaceDialog, ButtonsNeedATextAndEmitTheirSignals) {
    testApp();
    platform::ReplaceDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Заменить");
    EXPECT_FALSE(dialog.isModal());
    auto *find = dialog.findChild<QPushButton *>("findNext");
    auto *replace = dialog.findChild<QPushButton *>("replace");
    auto *all = dialog.findChild<QPushButton *>("replaceAll");
    ASSERT_TRUE(find && replace && all);
    EXPECT_FALSE(find->isEnabled() || replace->isEnabled() || all->isEnabled());

    QSignalSpy findSpy(&dialog, &platform::ReplaceDialog::findNextRequested);
    QSignalSpy replaceSpy(&dialog, &platform::ReplaceDialog::replaceRequested);
    QSignalSpy allSpy(&dialog, &platform::ReplaceDialog::replaceAllRequested);
    dialog.pressReplaceAll();
    EXPECT_EQ(allSpy.count(), 0);

    // ReplaceOptions fields go in this order: text, replacement, matchCase, wholeWord, as the
    // checks below confirm.
    dialog.setOptions({"кот", "пёс", true, true});
    EXPECT_TRUE(find->isEnabled() && replace->isEnabled() && all->isEnabled());
    find->click();
    replace->click();
    all->click();
    EXPECT_EQ(findSpy.count(), 1);
    EXPECT_EQ(replaceSpy.count(), 1);
    EXPECT_EQ(allSpy.count(), 1);
    const platform::ReplaceOptions o = dialog.options();
    EXPECT_EQ(o.text, "кот");
    EXPECT_EQ(o.replacement, "пёс");
    EXPECT_TRUE(o.matchCase);
    EXPECT_TRUE(o.wholeWord);
    EXPECT_TRUE(o.findOptions().down);
}

TEST(ReplaceInMemo, FindsFirstThenReplacesAndSelectsTheReplacement) {
    testApp();
    platform::FakeDesktop desktop;
    QPlainTextEdit edit;
    platform::MemoAdapter memo(&edit);
    memo.setText("мама\r\nмыла раму");
    const platform::ReplaceOptions o{"мыла", "чистила", false, false};

    // Nothing selected: the press finds the next occurrence and replaces it,
    // leaving the replacement selected.
    EXPECT_TRUE(platform::replaceInMemo(memo, o, plainFind));
    EXPECT_EQ(memo.text(), "мама\r\nчистила раму");
    // Index 6 is the four letters of "мама" plus "\r\n", which counts as two characters.
    EXPECT_EQ(memo.selectionStart(), 6);
    EXPECT_EQ(memo.selectedText(), "чистила");
    // No further occurrence: the message, and nothing replaced.
    EXPECT_FALSE(platform::replaceInMemo(memo, o, plainFind));
    EXPECT_EQ(memo.text(), "мама\r\nчистила раму");
    EXPECT_EQ(desktop.messageTexts(), QStringList({"Искомая строка не найдена"}));
    // Clearing the messages lets the last case prove it shows none.
    desktop.messages.clear();
    // A selection that already is an occurrence is replaced without a search.
    memo.setText("кот и кот");
    memo.select(6, 3);
    EXPECT_TRUE(platform::replaceInMemo(memo, {"кот", "пёс", true, false}, plainFind));
    EXPECT_EQ(memo.text(), "кот и пёс");
    EXPECT_TRUE(desktop.messages.isEmpty());
}

// Without match case, the selection "Анна" counts as "АННА" and is replaced in place. With match
// case, the selection "анна" does not match. The case-sensitive search then finds no "АННА"
// anywhere, even after wrapping, so the call gives one default beep and the not-found message.
TEST(ReplaceInMemo, SelectionComparedUpperCasedWithoutMatchCase) {
    testApp();
    platform::FakeDesktop desktop;
    QPlainTextEdit edit;
    platform::MemoAdapter memo(&edit);
    memo.setText("Анна и анна");
    memo.select(0, 4);
    EXPECT_TRUE(platform::replaceInMemo(memo, {"АННА", "Вера", false, false}, plainFind));
    EXPECT_EQ(memo.text(), "Вера и анна");

    // With match case the selection "анна" is no occurrence of "АННА" and the
    // search finds nothing: the default beep and the message.
    memo.select(7, 4);
    EXPECT_FALSE(platform::replaceInMemo(memo, {"АННА", "Вера", true, false}, plainFind));
    EXPECT_EQ(memo.text(), "Вера и анна");
    ASSERT_EQ(desktop.beeps.size(), 1);
    EXPECT_EQ(desktop.beeps[0], platform::BeepKind::Default);
    EXPECT_EQ(desktop.messageTexts(), QStringList({"Искомая строка не найдена"}));
}

// "мама\r\n" has two "а", giving 2 and "момо\r\n". A second run finds none, returns 0 and leaves
// the text alone. An empty search text also gives 0.
TEST(ReplaceAllInMemo, CountsAndReplaces) {
    testApp();
    QPlainTextEdit edit;
    platform::MemoAdapter memo(&edit);
    memo.setText("мама\r\n");
    EXPECT_EQ(platform::replaceAllInMemo(memo, {"а", "о", true, false}, plainReplaceAll), 2);
    EXPECT_EQ(memo.text(), "момо\r\n");
    EXPECT_EQ(platform::replaceAllInMemo(memo, {"а", "о", true, false}, plainReplaceAll), 0);
    EXPECT_EQ(memo.text(), "момо\r\n");
    EXPECT_EQ(platform::replaceAllInMemo(memo, {"", "о", true, false}, plainReplaceAll), 0);
}
