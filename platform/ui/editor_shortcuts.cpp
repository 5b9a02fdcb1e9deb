/*
 * Switches off a plain-text editor's own undo history and installs an event filter that stops the
 * editor from claiming the editing shortcuts, so the window's actions receive those keys. The
 * editor's context menu is replaced by the caller's actions.
 */
#include "platform/ui/editor_shortcuts.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>

namespace platform {

namespace {

// Leaves the editing keys to the shortcuts of the window.
class EditingKeyDiverter : public QObject {
public:
    using QObject::QObject;

protected:
    // ShortcutOverride arrives before the key press and lets a focused widget claim a key ahead of
    // the shortcuts. Leaving it ignored and returning true keeps the editor from ever seeing it,
    // so the window's matching action fires.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (isEditingKey(key)) {
                key->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static bool isEditingKey(QKeyEvent *key) {
        static const QKeySequence::StandardKey keys[] = {
            QKeySequence::Undo, QKeySequence::Redo,  QKeySequence::Cut,
            QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll,
        };
        for (QKeySequence::StandardKey k : keys)
            if (key->matches(k)) return true;
        const QKeyCombination combo = key->keyCombination();
        // The keypad modifier is dropped so that Ctrl with the numpad's Insert still counts as
        // Ctrl+Ins.
        const Qt::KeyboardModifiers mods = combo.keyboardModifiers() & ~Qt::KeypadModifier;
        const Qt::Key k = combo.key();
        // These fixed combinations are diverted whatever the platform's standard bindings for
        // undo, redo, copy, cut and paste happen to be.
        if (mods == Qt::ControlModifier && (k == Qt::Key_Y || k == Qt::Key_Insert)) return true;
        if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && k == Qt::Key_Z) return true;
        if (mods == Qt::ShiftModifier && (k == Qt::Key_Delete || k == Qt::Key_Insert)) return true;
        return false;
    }
};

}  // namespace

void routeEditingKeysToWindow(QPlainTextEdit *edit, const QList<QAction *> &contextMenuActions) {
    edit->setUndoRedoEnabled(false);
    // The filter is parented to the editor, so it is deleted with it.
    edit->installEventFilter(new EditingKeyDiverter(edit));
    edit->setContextMenuPolicy(Qt::ActionsContextMenu);
    edit->addActions(contextMenuActions);
}

}  // namespace platform
