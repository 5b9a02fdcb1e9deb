/*
 * Checks the source viewer and the directory file picker one behaviour at a time. Wheel zoom is
 * tested both as the pure size function and through real Ctrl+wheel events sent to the editor's
 * viewport, and both are bounded to 6..48 points. Find is driven by setting options on the
 * viewer's find dialog and calling its handler, while the fake desktop records the beep and the
 * not-found message. The font chooser is a static hook that each test that sets it resets
 * afterwards, and the picker dialog reports its result through its hidden check box.
 */
#include "passage_search/ui/select_files_from_dir.h"
#include "passage_search/ui/source_viewer.h"
#include "platform/ui/fake_desktop.h"
#include "platform/ui/find_dialog.h"
#include "platform/ui/memo_adapter.h"

#include "tests/support/qt_app.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace marlowick;

namespace {

using test_support::testApp;

// Top-level menu captions in menu-bar order, used to tell the two viewer variants apart.
QStringList menuTitles(QMainWindow &w) {
    QStringList out;
    for (QAction *a : w.menuBar()->actions()) out.append(a->text());
    return out;
}

}  // namespace

TEST(SourceViewer, ZoomByWheelStaysWithin6And48) {
    struct Case { int size; int delta; int expected; };
    // One notch of 120 changes the size by one point, positive deltas shrink, partial notches are
    // truncated (119 gives 0, -359 gives +2), and results are clamped, so 7 - 5 stays at 6.
    const Case cases[] = {
        {10, 120, 9}, {10, -120, 11}, {10, 240, 8}, {10, 119, 10}, {10, -359, 12},
        {6, 120, 6}, {48, -120, 48}, {7, 600, 6}, {47, -600, 48},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TForm9::zoomedFontSize(c.size, c.delta), c.expected) << c.size << " " << c.delta;
    testApp();
    TForm9 viewer;
    QFont font = viewer.Memo1->font();
    font.setPointSize(6);
    viewer.Memo1->setFont(font);
    // zoomByWheel returns the new size and applies it: 6 cannot shrink, then -240 adds two points
    // to reach 8.
    EXPECT_EQ(viewer.zoomByWheel(120), 6);
    EXPECT_EQ(viewer.zoomByWheel(-240), 8);
    EXPECT_EQ(viewer.Memo1->font().pointSize(), 8);
}

TEST(SourceViewer, ShowsTheDocumentWithItsPathAsCaption) {
    testApp();
    TForm9 viewer;
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Исходный текст"));
    EXPECT_EQ(menuTitles(viewer), (QStringList{"Поиск", "Вид"}));
    // The text keeps its no-break space and CRLF line ends exactly as given.
    viewer.showDocument(QStringLiteral("/книги/a.txt"), QStringLiteral("один\u00A0два\r\nтри\r\n"));
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("/книги/a.txt"));
    EXPECT_EQ(viewer.text(), QStringLiteral("один\u00A0два\r\nтри\r\n"));
    EXPECT_EQ(viewer.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_FALSE(viewer.Memo1->isReadOnly());
    viewer.close();
}

TEST(SourceViewer, QuenmoorCopyHasAFileMenuThatCloses) {
    testApp();
    // The second argument adds the Файл menu in front of the other two; its close command hides
    // the viewer.
    TForm9 viewer(nullptr, true);
    EXPECT_EQ(menuTitles(viewer), (QStringList{"Файл", "Поиск", "Вид"}));
    viewer.showDocument("/a", "x");
    viewer.N6Click();
    EXPECT_FALSE(viewer.isVisible());
}

TEST(SourceViewer, FindSelectsOrBeeps) {
    testApp();
    platform::FakeDesktop desktop;
    TForm9 viewer;
    viewer.showDocument("/a", "мама\r\nмыла раму\r\n");
    platform::FindOptions options;
    options.text = QStringLiteral("раму");
    viewer.FindDialog1->setOptions(options);
    viewer.FindDialog1Find();
    platform::MemoAdapter memo(viewer.Memo1);
    // "мама" and CRLF take six characters and "мыла " five more, so раму starts at 11.
    EXPECT_EQ(memo.selectionStart(), 11);
    EXPECT_EQ(memo.selectedText(), QStringLiteral("раму"));
    options.text = QStringLiteral("РАМУ");
    options.matchCase = true;
    viewer.FindDialog1->setOptions(options);
    // With matching case on, upper-case РАМУ is not in the text: the viewer beeps, reports it and
    // keeps the previous selection.
    viewer.FindDialog1Find();
    EXPECT_EQ(desktop.beeps, QList<platform::BeepKind>{platform::BeepKind::Exclamation});
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Искомая строка не найдена"});
    EXPECT_EQ(memo.selectionStart(), 11);
    viewer.close();
}

TEST(SelectFilesFromDir, ResultAndCloseByFrame) {
    testApp();
    TSelectFilesFromDir dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Выбор файлов из каталога"));
    // The mask starts as *.* and the check box is hidden, since it only carries the dialog's
    // result.
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("*.*"));
    EXPECT_FALSE(dialog.CheckBox1->isVisible());
    dialog.setDirectory(QDir::tempPath());
    // directory() returns the cleaned form of the path that was set.
    EXPECT_EQ(dialog.directory(), QDir::cleanPath(QDir::tempPath()));

    dialog.show();
    dialog.BitBtn1Click();
    // The first button ticks the hidden box and hides the dialog; closing by the frame and the
    // second button both untick it.
    EXPECT_TRUE(dialog.CheckBox1->isChecked());
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    dialog.close();  // the frame's close box
    EXPECT_FALSE(dialog.CheckBox1->isChecked());
    dialog.show();
    dialog.BitBtn1Click();
    dialog.show();
    dialog.BitBtn2Click();
    EXPECT_FALSE(dialog.CheckBox1->isChecked());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(SourceViewer, CtrlWheelZoomsAndIsConsumed) {
    testApp();
    TForm9 viewer;
    viewer.showDocument("/a", "текст\r\n");
    QFont font = viewer.Memo1->font();
    font.setPointSize(10);
    viewer.Memo1->setFont(font);
    // Builds a wheel event at a viewport point with the given vertical delta and modifiers, sends
    // it synchronously and reports whether the viewer accepted it.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(10, 10);
        QWheelEvent event(at, viewer.Memo1->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewer.Memo1->viewport(), &event);
        return event.isAccepted();
    };
    struct Case { int start; int delta; int expected; };
    const Case cases[] = {{10, 120, 9}, {10, -120, 11}, {6, 120, 6}, {48, -120, 48}};
    for (const Case &c : cases) {
        font.setPointSize(c.start);
        viewer.Memo1->setFont(font);
        EXPECT_TRUE(wheel(c.delta, Qt::ControlModifier));
        EXPECT_EQ(viewer.Memo1->font().pointSize(), c.expected) << c.start << " " << c.delta;
    }
    // Without Ctrl the wheel scrolls and the font stays.
    font.setPointSize(10);
    viewer.Memo1->setFont(font);
    // Without Ctrl the font must stay at 10, whether or not the event is accepted.
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(viewer.Memo1->font().pointSize(), 10);
    viewer.close();
}

TEST(SourceViewer, FontCommandStartsFromTheMemoFontAndAppliesTheChoice) {
    testApp();
    TForm9 viewer;
    QFont seeded;
    bool confirm = false;
    // The hook receives the memo's current font, changes it to 21 and returns `confirm`, so one
    // hook covers both the cancelled and the accepted choice.
    TForm9::setFontChooser([&](QFont &font) {
        seeded = font;
        font.setPointSize(21);
        return confirm;
    });
    QFont start = viewer.Memo1->font();
    start.setPointSize(13);
    viewer.Memo1->setFont(start);
    viewer.N4Click();  // cancelled
    EXPECT_EQ(seeded.pointSize(), 13);
    EXPECT_EQ(viewer.Memo1->font().pointSize(), 13);
    confirm = true;
    viewer.N4Click();
    EXPECT_EQ(viewer.Memo1->font().pointSize(), 21);
    // The chooser is static, so it is reset here to keep later tests from using this hook.
    TForm9::setFontChooser({});
}

// Repeated finds step through the occurrences and wrap round; the first find
// from the caret at 0 takes the occurrence right there.
TEST(SourceViewer, RepeatedFindsStepAndWrap) {
    // "ма" occurs only in мама, at 0 and 2; the third find wraps back to 0, and the missing кот
    // leaves the selection where it was.
    testApp();
    platform::FakeDesktop desktop;
    TForm9 viewer;
    viewer.showDocument("/a", "мама мыла раму");
    platform::FindOptions options;
    options.text = QStringLiteral("ма");
    viewer.FindDialog1->setOptions(options);
    platform::MemoAdapter memo(viewer.Memo1);
    for (const int expected : {0, 2, 0}) {
        viewer.FindDialog1Find();
        EXPECT_EQ(memo.selectionStart(), expected);
        EXPECT_EQ(memo.selectionLength(), 2);
    }
    options.text = QStringLiteral("кот");
    viewer.FindDialog1->setOptions(options);
    viewer.FindDialog1Find();
    EXPECT_EQ(desktop.beeps, QList<platform::BeepKind>{platform::BeepKind::Exclamation});
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Искомая строка не найдена"});
    EXPECT_EQ(memo.selectionStart(), 0);
    viewer.close();
}
