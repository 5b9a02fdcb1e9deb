/*
 * Checks UndoHistory. difference reduces two texts to one replaced stretch, and get(k) returns the
 * text of state k. undo and redo move the position and return the text there, or nothing once an
 * end is reached. A save after an undo drops the states beyond the position, and the step after
 * 150 folds the 50 oldest steps into base.
 */
#include "illustration/engine/undo_history.h"

#include <QStringList>

#include <gtest/gtest.h>

using brindleton::UndoHistory;

TEST(UndoHistory, DifferenceIsOneReplacedStretch) {
    const struct {
        const char *before, *after;
        int offset, length;
        const char *text;
    } cases[] = {
        {"abc", "abcd", 3, 0, "d"},
        {"abcd", "abc", 3, 1, ""},
        {"abcde", "abXde", 2, 1, "X"},
        {"aaa", "aaaa", 3, 0, "a"},
        {"", "кот", 0, 0, "кот"},
        {"кот", "", 0, 3, ""},
    };
    for (const auto &c : cases) {
        // The stretch lies between the common prefix and the common suffix. "aaa" to "aaaa" gives
        // offset 3, and a Cyrillic word counts as three UTF-16 units.
        const UndoHistory::Entry e = UndoHistory::difference(QString::fromUtf8(c.before), QString::fromUtf8(c.after));
        EXPECT_EQ(e.offset, c.offset) << c.before << " -> " << c.after;
        EXPECT_EQ(e.length, c.length) << c.before << " -> " << c.after;
        EXPECT_EQ(e.text, QString::fromUtf8(c.text)) << c.before << " -> " << c.after;
    }
}

TEST(UndoHistory, ReplayRebuildsEveryState) {
    // The states include a repeat of "abc", a tag block and an empty text; six saves lead to
    // position 6.
    const QStringList states = {"abc", "abcd", "abc", "abXde", "\r\n<ACTOR a>\r\n\r\nabXde", "", "новый текст"};
    UndoHistory h;
    h.reset(states[0]);
    for (int i = 1; i < states.size(); ++i) h.save(states[i]);
    ASSERT_EQ(h.position(), states.size() - 1);
    for (int k = 0; k < states.size(); ++k) EXPECT_EQ(h.get(k), states[k]) << k;
    // An index past the last state gives the newest state.
    EXPECT_EQ(h.get(99), states.last());
}

TEST(UndoHistory, UndoAndRedoWalkTheStatesAndStopAtTheEnds) {
    UndoHistory h;
    h.reset("");
    h.save("paste");
    h.save("paste more");
    EXPECT_EQ(h.undo(), std::optional<QString>("paste"));
    EXPECT_EQ(h.undo(), std::optional<QString>(""));     // an empty state is a state
    // Undo at the reset state returns nothing.
    EXPECT_EQ(h.undo(), std::nullopt);
    EXPECT_EQ(h.redo(), std::optional<QString>("paste"));
    EXPECT_EQ(h.redo(), std::optional<QString>("paste more"));
    EXPECT_EQ(h.redo(), std::nullopt);
    EXPECT_EQ(h.current(), "paste more");
}

TEST(UndoHistory, SavingTheCurrentTextRecordsNothing) {
    UndoHistory h;
    h.reset("abc");
    EXPECT_EQ(h.save("abc"), UndoHistory::SaveResult::Unchanged);
    EXPECT_EQ(h.position(), 0);
}

TEST(UndoHistory, ANewStepAfterUndoDropsTheRedoStates) {
    UndoHistory h;
    h.reset("a");
    h.save("ab");
    h.save("abc");
    ASSERT_TRUE(h.undo());
    h.save("abX");
    // After the new save the current state is the last one, so nothing is left to redo.
    EXPECT_EQ(h.top(), h.position());
    EXPECT_EQ(h.redo(), std::nullopt);
    EXPECT_EQ(h.undo(), std::optional<QString>("ab"));
}

TEST(UndoHistory, TheStepAfterOneHundredFiftyFoldsOnce) {
    UndoHistory h;
    h.reset("s0");
    int folds = 0;
    // Saves s1 to s151; only the save of s151 reports RecordedAfterFold.
    for (int i = 1; i <= 151; ++i)
        if (h.save(QStringLiteral("s%1").arg(i)) == UndoHistory::SaveResult::RecordedAfterFold) ++folds;
    EXPECT_EQ(folds, 1);
    // Without folding, the position would be 151. Dropping the 50 oldest steps leaves 101, and
    // base becomes "s50".
    EXPECT_EQ(h.position(), 101);
    EXPECT_EQ(h.base(), "s50");
    std::optional<QString> last;
    for (int i = 0; i < 101; ++i) {
        last = h.undo();
        ASSERT_TRUE(last) << i;
    }
    // 101 undos reach the base "s50", and one more returns nothing.
    EXPECT_EQ(*last, "s50");
    EXPECT_EQ(h.undo(), std::nullopt);
}

TEST(UndoHistory, OpenedTextIsKeptUntilSaved) {
    UndoHistory h;
    h.reset("opened");
    h.save("changed");
    EXPECT_EQ(h.opened(), "opened");
    // setOpened replaces the opened text and leaves the position at 1.
    h.setOpened("changed");
    EXPECT_EQ(h.opened(), "changed");
    EXPECT_EQ(h.position(), 1);
}
