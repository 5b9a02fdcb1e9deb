/*
 * Drives the source text window and the folder picker as real widgets. It covers wheel zoom kept
 * between 6 and 48 points, the caption and menus, finding with wrap-around and a beep when nothing
 * matches, the font command, and how the folder dialog records confirm versus close or cancel. A
 * fake desktop collects beeps and message texts for the checks, and a memo adapter reads the
 * selection back from the text view.
 */
#include "common/documents/ui/folder_picker.h"
#include "common/documents/ui/source_viewer.h"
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

using namespace common;

namespace {

using test_support::testApp;

// Lists the menu bar titles in order, so whole menu sets can be compared.
QStringList menuTitles(QMainWindow &w) {
    QStringList out;
    for (QAction *a : w.menuBar()->actions()) out.append(a->text());
    return out;
}

}  // namespace

TEST(SourceViewer, ZoomByWheelStaysWithin6And48) {
    struct Case { int size; int delta; int expected; };
    // Each 120 of wheel delta is one point, and a positive delta makes the text smaller. Partial
    // steps are cut toward zero: 119 leaves 10, and -359 counts as two steps and gives 12. Results
    // are clamped, so 7 with 600 would be 2 but stays at 6.
    const Case cases[] = {
        {10, 120, 9}, {10, -120, 11}, {10, 240, 8}, {10, 119, 10}, {10, -359, 12},
        {6, 120, 6}, {48, -120, 48}, {7, 600, 6}, {47, -600, 48},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SourceViewer::zoomedFontSize(c.size, c.delta), c.expected) << c.size << " " << c.delta;
    testApp();
    SourceViewer viewer;
    QFont font = viewer.textView_->font();
    font.setPointSize(6);
    viewer.textView_->setFont(font);
    // zoomByWheel applies the clamped size to the view and returns it: 6 with 120 stays at 6, then
    // -240 adds two points to reach 8.
    EXPECT_EQ(viewer.zoomByWheel(120), 6);
    EXPECT_EQ(viewer.zoomByWheel(-240), 8);
    EXPECT_EQ(viewer.textView_->font().pointSize(), 8);
}

TEST(SourceViewer, ShowsTheDocumentWithItsPathAsCaption) {
    testApp();
    SourceViewer viewer;
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Исходный текст"));
    EXPECT_EQ(menuTitles(viewer), (QStringList{"Поиск", "Вид"}));
    viewer.showDocument(QStringLiteral("/книги/a.txt"), QStringLiteral("один\u00A0два\r\nтри\r\n"));
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("/книги/a.txt"));
    // The text keeps its CR LF endings and its non-breaking space exactly as given.
    EXPECT_EQ(viewer.text(), QStringLiteral("один\u00A0два\r\nтри\r\n"));
    // Lines wrap at the widget width, and the view stays editable.
    EXPECT_EQ(viewer.textView_->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_FALSE(viewer.textView_->isReadOnly());
    viewer.close();
}

TEST(SourceViewer, QuenmoorCopyHasAFileMenuThatCloses) {
    testApp();
    // The second constructor argument adds a File menu in front of the others, and closeViewer
    // hides the window.
    SourceViewer viewer(nullptr, true);
    EXPECT_EQ(menuTitles(viewer), (QStringList{"Файл", "Поиск", "Вид"}));
    viewer.showDocument("/a", "x");
    viewer.closeViewer();
    EXPECT_FALSE(viewer.isVisible());
}

TEST(SourceViewer, FindSelectsOrBeeps) {
    testApp();
    platform::FakeDesktop desktop;
    SourceViewer viewer;
    viewer.showDocument("/a", "мама\r\nмыла раму\r\n");
    platform::FindOptions options;
    options.text = QStringLiteral("раму");
    viewer.findDialog_->setOptions(options);
    viewer.findNext();
    platform::MemoAdapter memo(viewer.textView_);
    // Offset 11 counts the CR LF as two characters: 4 letters + 2 + 4 letters + 1 space.
    EXPECT_EQ(memo.selectionStart(), 11);
    EXPECT_EQ(memo.selectedText(), QStringLiteral("раму"));
    options.text = QStringLiteral("РАМУ");
    options.matchCase = true;
    viewer.findDialog_->setOptions(options);
    viewer.findNext();
    // With match case on, the upper-case text is not found: one exclamation beep, one message, and
    // the selection stays at 11.
    EXPECT_EQ(desktop.beeps, QList<platform::BeepKind>{platform::BeepKind::Exclamation});
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Искомая строка не найдена"});
    EXPECT_EQ(memo.selectionStart(), 11);
    viewer.close();
}

TEST(FolderPicker, ResultAndCloseByFrame) {
    testApp();
    FolderPicker dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Выбор файлов из каталога"));
    // The mask starts as *.*, and the confirmed check box is not shown to the user.
    EXPECT_EQ(dialog.maskEdit_->text(), QStringLiteral("*.*"));
    EXPECT_FALSE(dialog.confirmedBox_->isVisible());
    dialog.setDirectory(QDir::tempPath());
    // The directory comes back passed through cleanPath.
    EXPECT_EQ(dialog.directory(), QDir::cleanPath(QDir::tempPath()));

    dialog.show();
    // confirm ticks the hidden check box and hides the dialog. Closing by the frame or by cancel
    // clears it again, even after an earlier confirm, so the box tells how the dialog ended.
    dialog.confirm();
    EXPECT_TRUE(dialog.confirmedBox_->isChecked());
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    dialog.close();  // the frame's close box
    EXPECT_FALSE(dialog.confirmedBox_->isChecked());
    dialog.show();
    dialog.confirm();
    dialog.show();
    dialog.cancel();
    EXPECT_FALSE(dialog.confirmedBox_->isChecked());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(SourceViewer, CtrlWheelZoomsAndIsConsumed) {
    testApp();
    SourceViewer viewer;
    viewer.showDocument("/a", "текст\r\n");
    QFont font = viewer.textView_->font();
    font.setPointSize(10);
    viewer.textView_->setFont(font);
    // Sends a real wheel event to the viewport and returns whether it was accepted, so the test
    // sees both the zoom and whether the event was consumed.
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        const QPointF at(10, 10);
        QWheelEvent event(at, viewer.textView_->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewer.textView_->viewport(), &event);
        return event.isAccepted();
    };
    struct Case { int start; int delta; int expected; };
    const Case cases[] = {{10, 120, 9}, {10, -120, 11}, {6, 120, 6}, {48, -120, 48}};
    for (const Case &c : cases) {
        font.setPointSize(c.start);
        viewer.textView_->setFont(font);
        // With Ctrl held, the event must be accepted and must give the same sizes as
        // zoomedFontSize.
        EXPECT_TRUE(wheel(c.delta, Qt::ControlModifier));
        EXPECT_EQ(viewer.textView_->font().pointSize(), c.expected) << c.start << " " << c.delta;
    }
    // Without Ctrl the wheel scrolls and the font stays.
    font.setPointSize(10);
    viewer.textView_->setFont(font);
    // Acceptance is not checked without Ctrl; only the font size must stay the same.
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(viewer.textView_->font().pointSize(), 10);
    viewer.close();
}

TEST(SourceViewer, FontCommandStartsFromTheMemoFontAndAppliesTheChoice) {
    testApp();
    SourceViewer viewer;
    QFont seeded;
    bool confirm = false;
    // The replacement chooser records the font it was given, sets it to 21 points and returns
    // confirm. A cancel must therefore leave 13 in place, and a confirm must apply 21.
    SourceViewer::setFontChooser([&](QFont &font) {
        seeded = font;
        font.setPointSize(21);
        return confirm;
    });
    QFont start = viewer.textView_->font();
    start.setPointSize(13);
    viewer.textView_->setFont(start);
    viewer.chooseFont();  // cancelled
    EXPECT_EQ(seeded.pointSize(), 13);
    EXPECT_EQ(viewer.textView_->font().pointSize(), 13);
    confirm = true;
    viewer.chooseFont();
    EXPECT_EQ(viewer.textView_->font().pointSize(), 21);
    // Resetting to an empty function removes this chooser, whose lambda refers to locals of this
    // test.
    SourceViewer::setFontChooser({});
}

// Repeated finds step through the occurrences and wrap round; the first find
// from the caret at 0 takes the occurrence right there.
TEST(SourceViewer, RepeatedFindsStepAndWrap) {
    testApp();
    platform::FakeDesktop desktop;
    SourceViewer viewer;
    viewer.showDocument("/a", "мама мыла раму");
    platform::FindOptions options;
    options.text = QStringLiteral("ма");
    viewer.findDialog_->setOptions(options);
    platform::MemoAdapter memo(viewer.textView_);
    // "ма" occurs only at 0 and 2 in this text, so the third find wraps back to 0.
    for (const int expected : {0, 2, 0}) {
        viewer.findNext();
        EXPECT_EQ(memo.selectionStart(), expected);
        EXPECT_EQ(memo.selectionLength(), 2);
    }
    options.text = QStringLiteral("кот");
    viewer.findDialog_->setOptions(options);
    viewer.findNext();
    EXPECT_EQ(desktop.beeps, QList<platform::BeepKind>{platform::BeepKind::Exclamation});
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Искомая строка не найдена"});
    // A failed find leaves the earlier selection where it was.
    EXPECT_EQ(memo.selectionStart(), 0);
    viewer.close();
}
