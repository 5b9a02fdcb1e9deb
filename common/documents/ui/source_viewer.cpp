/*
 * Shows one document's text in a standalone window whose centre is a plain-text edit, with a
 * status bar, a find dialog and menus that the constructor builds. Text goes in and out through a
 * platform::MemoAdapter wrapped around that edit on each call. The find dialog's findNext signal
 * runs the search, which hands the dialog's options and common::findPos to platform::findInMemo.
 * The font comes from a process-wide chooser hook or from Qt's font dialog. Ctrl + wheel over the
 * edit is caught by the viewer's own event filter and zooms.
 */
#include "common/documents/ui/source_viewer.h"

#include "common/find_replace.h"
#include "platform/ui/find_dialog.h"
#include "platform/ui/memo_adapter.h"

#include <QAction>
#include <QFontDialog>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QWheelEvent>

namespace common {

namespace {

// A function-local static, so every viewer shares one hook. It stays empty until setFontChooser
// stores one.
SourceViewer::FontChooser &fontChooser() {
    static SourceViewer::FontChooser instance;
    return instance;
}

}  // namespace

void SourceViewer::setFontChooser(FontChooser chooser) {
    fontChooser() = std::move(chooser);
}

SourceViewer::SourceViewer(QWidget *parent, bool withFileMenu) : QMainWindow(parent, Qt::Window) {
    setObjectName(QStringLiteral("sourceViewer"));
    setWindowTitle(QStringLiteral("Исходный текст"));
    resize(700, 560);

    textView_ = new QPlainTextEdit(this);
    textView_->setObjectName(QStringLiteral("textView"));
    textView_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    textView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Wheel events arrive at the viewport, not at the edit itself, so that is where the filter
    // goes. eventFilter compares against this same viewport.
    textView_->viewport()->installEventFilter(this);
    setCentralWidget(textView_);

    statusBar_ = new QStatusBar(this);
    setStatusBar(statusBar_);

    findDialog_ = new platform::FindDialog(this);
    // Each "Найти далее" press in the dialog calls findNext, which reads the dialog's current
    // options.
    connect(findDialog_, &platform::FindDialog::findNext, this, &SourceViewer::findNext);

    if (withFileMenu) {
        QMenu *file = menuBar()->addMenu(QStringLiteral("Файл"));
        QAction *close = file->addAction(QStringLiteral("Закрыть"), this, &SourceViewer::closeViewer);
        close->setObjectName(QStringLiteral("closeViewer"));
    }
    QMenu *search = menuBar()->addMenu(QStringLiteral("Поиск"));
    QAction *find = search->addAction(QStringLiteral("Найти"), this, &SourceViewer::showFindDialog);
    find->setObjectName(QStringLiteral("find"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    QMenu *view = menuBar()->addMenu(QStringLiteral("Вид"));
    QAction *font = view->addAction(QStringLiteral("Шрифт"), this, &SourceViewer::chooseFont);
    font->setObjectName(QStringLiteral("chooseFont"));
    font->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
}

void SourceViewer::showDocument(const QString &path, const QString &text) {
    platform::MemoAdapter(textView_).setText(text);
    setWindowTitle(path);
    show();
    raise();
    activateWindow();
}

QString SourceViewer::text() const {
    return platform::MemoAdapter(textView_).text();
}

void SourceViewer::clearText() {
    platform::MemoAdapter(textView_).clear();
}

void SourceViewer::showFindDialog() {
    findDialog_->showDialog();
}

void SourceViewer::chooseFont() {
    QFont font = textView_->font();
    bool ok = false;
    // An empty std::function tests false, so the Qt dialog runs only when no hook is set. The hook
    // changes font through the reference.
    if (fontChooser()) {
        ok = fontChooser()(font);
    } else {
        font = QFontDialog::getFont(&ok, font, this);
    }
    // A cancelled choice leaves the current font untouched.
    if (ok) textView_->setFont(font);
}

void SourceViewer::closeViewer() {
    close();
}

void SourceViewer::findNext() {
    platform::MemoAdapter memo(textView_);
    platform::findInMemo(memo, findDialog_->options(), common::findPos);
}

int SourceViewer::zoomedFontSize(int size, int delta) {
    // One forward notch (delta 120) at size 10 gives 9, and delta -240 gives 12. Delta 60 gives 60
    // / 120 = 0, so the size stays the same. Size 6 with delta 120 gives 5, which is clamped back
    // to 6.
    const int next = size - delta / 120;
    return std::clamp(next, 6, 48);
}

int SourceViewer::zoomByWheel(int delta) {
    QFont font = textView_->font();
    const int size = zoomedFontSize(font.pointSize(), delta);
    font.setPointSize(size);
    textView_->setFont(font);
    return size;
}

bool SourceViewer::eventFilter(QObject *watched, QEvent *event) {
    if (watched == textView_->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            zoomByWheel(wheel->angleDelta().y());
            // Returning true consumes the event, so the edit does not scroll as well as zoom.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace common
