/*
 * Tests MemoAdapter over both QPlainTextEdit and QTextEdit. The adapter gives the text with CR LF
 * breaks, and its positions count each CR LF as two, while the widget counts a break as one. The
 * checks cover how text round-trips, line counting after any kind of edit, selection mapping, and
 * replacement. One test uses AddressSanitizer allocation hooks to show that a repeated line count
 * makes no copy of the document.
 */
#include "platform/ui/memo_adapter.h"

#include "tests/support/qt_app.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
// Declared by hand from the sanitizer runtime. It installs callbacks that run on every allocation
// and free, and the test below treats a nonzero result as installed.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void *, size_t),
                                                         void (*onFree)(const volatile void *));
#endif

using test_support::testApp;

namespace {

// The widget's toPlainText turns this into an ordinary space, as the first test shows, so the
// adapter must keep it.
const QChar kNbsp(0x00A0);
const QChar kNarrowNbsp(0x202F);

// Every test runs against both widget kinds the programs use.
class MemoAdapterTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        testApp();
        // True selects QTextEdit and false QPlainTextEdit. Exactly one of plain and rich is set,
        // and the helpers below choose by checking plain.
        if (GetParam()) {
            rich = std::make_unique<QTextEdit>();
            memo = std::make_unique<platform::MemoAdapter>(rich.get());
        } else {
            plain = std::make_unique<QPlainTextEdit>();
            memo = std::make_unique<platform::MemoAdapter>(plain.get());
        }
    }
    QTextCursor cursor() const { return plain ? plain->textCursor() : rich->textCursor(); }
    void setCursor(const QTextCursor &c) { plain ? plain->setTextCursor(c) : rich->setTextCursor(c); }
    // Another adapter over the same widget.
    platform::MemoAdapter otherAdapter() const {
        // Returns a fresh adapter over the same widget, so a cached count cannot explain an
        // agreeing answer.
        return plain ? platform::MemoAdapter(plain.get()) : platform::MemoAdapter(rich.get());
    }

    std::unique_ptr<QPlainTextEdit> plain;
    std::unique_ptr<QTextEdit> rich;
    std::unique_ptr<platform::MemoAdapter> memo;
};

// The largest block any thread allocates while `watching` is set.
std::atomic<bool> watching{false};
// The largest allocation size seen; noteBlock raises it and never lowers it.
std::atomic<size_t> largestBlock{0};

[[maybe_unused]] void noteBlock(const volatile void *, size_t size) {
    if (!watching.load(std::memory_order_relaxed)) return;
    size_t seen = largestBlock.load(std::memory_order_relaxed);
    // On failure compare_exchange_weak reloads seen. The loop ends once the stored maximum is at
    // least size or the swap succeeds, so racing threads keep the true maximum.
    while (size > seen && !largestBlock.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
}

// The install function also needs a free callback, and this one does nothing.
[[maybe_unused]] void ignoreFree(const volatile void *) {}

}  // namespace

TEST_P(MemoAdapterTest, TextComesBackWithCrLfAndEveryCharacter) {
    struct Case {
        QString in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"кот\r\nпёс\r\n", "кот\r\nпёс\r\n"},
        {"a\nb\rc\r\n\r\nd", "a\r\nb\r\nc\r\n\r\nd"},
        {QString("мама") + kNbsp + "мыла" + kNarrowNbsp + "раму\t!", QString("мама") + kNbsp + "мыла" + kNarrowNbsp + "раму\t!"},
        {"\r\n", "\r\n"},
    };
    for (const Case &c : cases) {
        memo->setText(c.in);
        EXPECT_EQ(memo->text(), c.out) << c.in.toStdString();
    }
    // The widget's own plain text would have lost the no-break spaces.
    memo->setText(QString("a") + kNbsp + "b");
    const QString lossy = plain ? plain->toPlainText() : rich->toPlainText();
    EXPECT_EQ(lossy, QString("a b"));
    EXPECT_EQ(memo->text(), QString("a") + kNbsp + "b");
}

TEST_P(MemoAdapterTest, TypedTextReadsAsEngineText) {
    QTextCursor c = cursor();
    c.insertText(QString("one\ntwo") + kNbsp);
    setCursor(c);
    EXPECT_EQ(memo->text(), QString("one\r\ntwo") + kNbsp);
    EXPECT_EQ(memo->selectionStart(), 9);  // after "two", CR LF counted as 2
}

TEST_P(MemoAdapterTest, LineCountAsTheOldMemo) {
    struct Case {
        const char *text;
        int lines;
    };
    const Case cases[] = {
        {"", 0}, {"a", 1}, {"a\r\n", 1}, {"a\r\n\r\n", 2}, {"\r\n", 1}, {"a\r\nb", 2}, {"a\nb\n", 2},
    };
    for (const Case &c : cases) {
        memo->setText(c.text);
        EXPECT_EQ(memo->lineCount(), c.lines) << c.text;
        EXPECT_EQ(platform::MemoAdapter::lineCount(QString(c.text)), c.lines) << c.text;
    }
    memo->setLines({"x", "", "y"});
    // setLines writes a CR LF after every line, including the last.
    EXPECT_EQ(memo->text(), QString("x\r\n\r\ny\r\n"));
    EXPECT_EQ(memo->lines(), QStringList({"x", "", "y"}));
    memo->clear();
    EXPECT_EQ(memo->lineCount(), 0);
}

// The count follows every change of the document, however it is made, and
// always agrees with the lines of text().
TEST_P(MemoAdapterTest, LineCountFollowsEveryChange) {
    // U+2028, which Shift+Enter inserts, counts as a line break.
    const QChar lineSeparator(0x2028);
    const auto expectAgreement = [this](const char *after) {
        EXPECT_EQ(memo->lineCount(), platform::MemoAdapter::lineCount(memo->text())) << after;
        EXPECT_EQ(memo->lineCount(), memo->lines().size()) << after;
    };
    memo->setText("a\r\nb");
    EXPECT_EQ(memo->lineCount(), 2);
    QTextCursor c = cursor();
    c.movePosition(QTextCursor::End);
    c.insertText("\nc\n");
    EXPECT_EQ(memo->lineCount(), 3);
    expectAgreement("typing two breaks");
    c.insertText(QString("d") + lineSeparator + "e" + lineSeparator);
    EXPECT_EQ(memo->lineCount(), 5);
    expectAgreement("a line separator (Shift+Enter)");
    c.deletePreviousChar();
    // The text ends "d", LS, "e", LS, which is lines a, b, c, d and e. Deleting the final
    // separator leaves "e" as the last line, so there are still 5.
    EXPECT_EQ(memo->lineCount(), 5);
    expectAgreement("deleting the last line separator");
    // Only QTextEdit can hold a table, so this part runs for the rich widget alone.
    if (rich) {
        // A table's frame edges are breaks of documentText, as its cells are.
        QTextCursor table = cursor();
        table.movePosition(QTextCursor::End);
        table.insertTable(2, 2);
        expectAgreement("a table");
        table.insertText("f");
        expectAgreement("text in the table");
    }
    const int beforeDeleting = memo->lineCount();
    c.movePosition(QTextCursor::Start);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    EXPECT_EQ(memo->lineCount(), 0);
    expectAgreement("deleting everything");
    // The count must follow undo as well, back to its value before everything was deleted.
    memo->document()->undo();
    EXPECT_EQ(memo->lineCount(), beforeDeleting);
    expectAgreement("undo");
    memo->setLines({"x", "", "y"});
    EXPECT_EQ(memo->lineCount(), 3);
    EXPECT_EQ(otherAdapter().lineCount(), 3);
}

// A status bar asks for the count every second: while the text stays as it
// is, asking again allocates nothing like a copy of the text (before, each
// call copied the whole document twice).
TEST_P(MemoAdapterTest, RepeatedLineCountCopiesNoText) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are watched through the address sanitizer's hooks";
#else
    // Static, so the hooks are installed once per process and serve both widget kinds.
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(noteBlock, ignoreFree) != 0;
    ASSERT_TRUE(hooked);
    // A line of 2^20 characters takes 2 MiB as UTF-16, so any copy of the text would far exceed
    // the 4096-byte limit.
    memo->setText("Require\t" + QString(1 << 20, u'a') + "\r\nDesire\tb\r\n");
    // Counted once before watching, so only the repeated calls are measured.
    ASSERT_EQ(memo->lineCount(), 2);
    largestBlock = 0;
    watching = true;
    const int lines = memo->lineCount();
    const int again = otherAdapter().lineCount();  // as each status refresh makes its own
    watching = false;
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(again, 2);
    EXPECT_LT(largestBlock.load(), size_t(4096)) << "bytes in the largest block allocated while counting";
#endif
}

TEST_P(MemoAdapterTest, SelectionInEnginePositions) {
    memo->setText("кот\r\nпёс\r\n");
    // Engine position 5 is after "кот" plus CR LF (3 + 2), which is widget position 4 because the
    // break counts one there.
    memo->select(5, 3);
    EXPECT_EQ(cursor().selectedText(), QString("пёс"));
    EXPECT_EQ(cursor().selectionStart(), 4);
    EXPECT_EQ(memo->selectionStart(), 5);
    EXPECT_EQ(memo->selectionLength(), 3);
    EXPECT_EQ(memo->selectedText(), QString("пёс"));

    memo->select(1, 6);  // across the break
    EXPECT_EQ(memo->selectionStart(), 1);
    EXPECT_EQ(memo->selectionLength(), 6);
    EXPECT_EQ(memo->selectedText(), QString("от\r\nпё"));

    // The engine text is 10 long and only the final CR LF lies past 8, so the length is clamped to
    // 2.
    memo->select(8, 100);  // clamped to the end
    EXPECT_EQ(memo->selectionStart(), 8);
    EXPECT_EQ(memo->selectionLength(), 2);

    // A negative start is clamped to 0, and the length of 2 is kept.
    memo->select(-3, 2);
    EXPECT_EQ(memo->selectionStart(), 0);
    EXPECT_EQ(memo->selectionLength(), 2);
}

TEST_P(MemoAdapterTest, ReplaceSelectionTakesEngineBreaks) {
    memo->setText("abc\r\ndef");
    memo->select(1, 1);
    memo->replaceSelection("X\r\nY");
    EXPECT_EQ(memo->text(), QString("aX\r\nYc\r\ndef"));
    // The 4 characters of "X\r\nY" are inserted at 1, leaving the cursor at 5 with nothing
    // selected.
    EXPECT_EQ(memo->selectionStart(), 5);
    EXPECT_EQ(memo->selectionLength(), 0);
}

INSTANTIATE_TEST_SUITE_P(Widgets, MemoAdapterTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "QTextEdit" : "QPlainTextEdit"; });

TEST(MemoPositions, MapBothWays) {
    const QString text = "ab\r\ncd\r\n\r\ne";
    // engine -> widget
    struct Case {
        int engine, widget;
    };
    // Engine 3 falls between CR and LF and maps to widget 2, the same as 2. The end, engine 13, is
    // widget 10.
    const Case toWidget[] = {{0, 0}, {2, 2}, {3, 2}, {4, 3}, {6, 5}, {8, 6}, {10, 7}, {11, 8}, {13, 10}};
    for (const Case &c : toWidget)
        EXPECT_EQ(platform::MemoAdapter::toWidgetPosition(text, c.engine), c.widget) << c.engine;
    // Engine 3 is absent because no widget position maps back to it.
    const Case toEngine[] = {{0, 0}, {2, 2}, {4, 3}, {6, 5}, {8, 6}, {10, 7}, {11, 8}, {13, 10}};
    for (const Case &c : toEngine)
        EXPECT_EQ(platform::MemoAdapter::toEnginePosition(text, c.widget), c.engine) << c.widget;
    // Lone breaks count one position on both sides.
    EXPECT_EQ(platform::MemoAdapter::toWidgetPosition(QString("a\nb\rc"), 4), 4);
    EXPECT_EQ(platform::MemoAdapter::toEnginePosition(QString("a\nb\rc"), 4), 4);
}
