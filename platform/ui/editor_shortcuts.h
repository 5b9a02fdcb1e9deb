#pragma once
#include <QList>

class QAction;
class QPlainTextEdit;

namespace platform {

// Hands a text widget's editing keys to the window, for programs that keep
// their own history of the text. The widget's own undo and redo are switched
// off, and the keys of undo, redo, cut, copy, paste and select all (Ctrl+Z,
// Ctrl+Y, Ctrl+Shift+Z, Ctrl+X, Shift+Del, Ctrl+C, Ctrl+Ins, Ctrl+V,
// Shift+Ins, Ctrl+A) are no longer taken by the widget while it has the
// focus, so the window's actions with those shortcuts run instead. The
// widget's context menu becomes the given actions, so a cut or paste from the
// menu goes through the same handlers.
//
//   platform::routeEditingKeysToWindow(storyEditor_, {undoAction, redoAction, cutAction,
//                                                     copyAction, pasteAction, selectAllAction});
void routeEditingKeysToWindow(QPlainTextEdit *edit, const QList<QAction *> &contextMenuActions);

}  // namespace platform
