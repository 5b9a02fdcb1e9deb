/*
 * Tests that routeEditingKeysToWindow hands a plain text edit's editing keys to the window's
 * actions. The widget's own undo and redo are turned off and its context menu lists the actions.
 * Each pressed key, including Shift+Del and Shift+Ins, fires exactly the matching action once
 * while the text stays unchanged, and ordinary typing still reaches the widget.
 */
#include "platform/ui/editor_shortcuts.h"

#include "tests/support/qt_app.h"

#include <QAction>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using test_support::testApp;

TEST(EditorShortcuts, EditingKeysReachTheWindowsActions) {
    testApp();
    QMainWindow window;
    auto *edit = new QPlainTextEdit(&window);
    window.setCentralWidget(edit);
    QStringList fired;
    QList<QAction *> actions;
    const struct { const char *name; QList<QKeySequence> keys; } commands[] = {
        {"undo", {QKeySequence("Ctrl+Z")}},
        {"redo", {QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}},
        {"cut", {QKeySequence("Ctrl+X"), QKeySequence("Shift+Del")}},
        {"copy", {QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}},
        {"paste", {QKeySequence("Ctrl+V"), QKeySequence("Shift+Ins")}},
        {"selectAll", {QKeySequence("Ctrl+A")}},
    };
    for (const auto &c : commands) {
        auto *a = new QAction(QString::fromLatin1(c.name), &window);
        a->setShortcuts(c.keys);
        window.addAction(a);
        // Each action logs its own text, and fired is cleared before every press, so a doubled or
        // wrong trigger shows up in the comparison.
        QObject::connect(a, &QAction::triggered, [&fired, a] { fired.append(a->text()); });
        actions.append(a);
    }
    platform::routeEditingKeysToWindow(edit, actions);
    EXPECT_FALSE(edit->isUndoRedoEnabled());
    EXPECT_EQ(edit->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(edit->actions().size(), actions.size());

    window.show();
    window.activateWindow();
    // Shortcuts are only delivered to an active window, so the test waits for activation before
    // pressing keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    edit->setPlainText("abc");
    const struct { Qt::Key key; Qt::KeyboardModifiers mods; const char *action; } presses[] = {
        {Qt::Key_Z, Qt::ControlModifier, "undo"},
        {Qt::Key_Y, Qt::ControlModifier, "redo"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "redo"},
        {Qt::Key_X, Qt::ControlModifier, "cut"},
        {Qt::Key_Delete, Qt::ShiftModifier, "cut"},
        {Qt::Key_C, Qt::ControlModifier, "copy"},
        {Qt::Key_V, Qt::ControlModifier, "paste"},
        {Qt::Key_Insert, Qt::ShiftModifier, "paste"},
        {Qt::Key_A, Qt::ControlModifier, "selectAll"},
    };
    for (const auto &p : presses) {
        fired.clear();
        QTest::keyClick(edit, p.key, p.mods);
        EXPECT_EQ(fired, QStringList({QString::fromLatin1(p.action)})) << p.action;
    }
    // The widget itself changed nothing.
    EXPECT_EQ(edit->toPlainText(), "abc");
    // Other keys are still typing.
    QTest::keyClicks(edit, "d");
    EXPECT_EQ(edit->toPlainText().size(), 4);
}
