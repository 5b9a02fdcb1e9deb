/*
 * Builds the non-modal source text window: a wrapping plain-text memo, with menus for finding,
 * choosing the font and, optionally, closing. Text goes in and out through platform::MemoAdapter.
 * Find requests from the find dialog are answered by searching the memo with that dialog's
 * options. Ctrl plus the mouse wheel over the memo's viewport is caught by an event filter and
 * turned into a new point size through zoomedFontSize. A static font chooser can stand in for the
 * font dialog.
 */
#include "passage_search/ui/source_viewer.h"

#include "common/find_replace.h"
#include "platform/ui/find_dialog.h"
#include "platform/ui/memo_adapter.h"

#include <QAction>
#include <QFontDialog>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QWheelEvent>

namespace marlowick {

namespace {

// Shared by every viewer; while it is empty, the real font dialog is used.
TForm9::FontChooser &fontChooser() {
    static TForm9::FontChooser instance;
    return instance;
}

}  // namespace

void TForm9::setFontChooser(FontChooser chooser) {
    fontChooser() = std::move(chooser);
}

TForm9::TForm9(QWidget *parent, bool withFileMenu) : QMainWindow(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral("Исходный текст"));
    resize(700, 560);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The filter is installed on the viewport because the viewport, not the memo itself, receives
    // the wheel events.
    Memo1->viewport()->installEventFilter(this);
    setCentralWidget(Memo1);

    StatusBar1 = new QStatusBar(this);
    setStatusBar(StatusBar1);

    FindDialog1 = new platform::FindDialog(this);
    connect(FindDialog1, &platform::FindDialog::findNext, this, &TForm9::FindDialog1Find);

    if (withFileMenu) {
        QMenu *file = menuBar()->addMenu(QStringLiteral("Файл"));
        QAction *close = file->addAction(QStringLiteral("Закрыть"), this, &TForm9::N6Click);
        close->setObjectName(QStringLiteral("N6"));
    }
    QMenu *search = menuBar()->addMenu(QStringLiteral("Поиск"));
    QAction *find = search->addAction(QStringLiteral("Найти"), this, &TForm9::N3Click);
    find->setObjectName(QStringLiteral("N3"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    QMenu *view = menuBar()->addMenu(QStringLiteral("Вид"));
    QAction *font = view->addAction(QStringLiteral("Шрифт"), this, &TForm9::N4Click);
    font->setObjectName(QStringLiteral("N4"));
    font->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
}

void TForm9::showDocument(const QString &path, const QString &text) {
    // Replaces any earlier text, so a later document reuses the same window; raise and
    // activateWindow bring it forward when it is already open.
    platform::MemoAdapter(Memo1).setText(text);
    setWindowTitle(path);
    show();
    raise();
    activateWindow();
}

QString TForm9::text() const {
    return platform::MemoAdapter(Memo1).text();
}

void TForm9::clearText() {
    platform::MemoAdapter(Memo1).clear();
}

void TForm9::N3Click() {
    FindDialog1->showDialog();
}

void TForm9::N4Click() {
    QFont font = Memo1->font();
    bool ok = false;
    if (fontChooser()) {
        ok = fontChooser()(font);
    } else {
        font = QFontDialog::getFont(&ok, font, this);
    }
    // A cancelled dialog, or a chooser returning false, leaves the memo's font unchanged.
    if (ok) Memo1->setFont(font);
}

void TForm9::N6Click() {
    close();
}

void TForm9::FindDialog1Find() {
    platform::MemoAdapter memo(Memo1);
    platform::findInMemo(memo, FindDialog1->options(), common::FindPos);
}

int TForm9::zoomedFontSize(int size, int delta) {
    // Example: size 10 with one notch forward (delta 120) gives 9, and delta -240 gives 12; a
    // delta of 60 from a fine-grained wheel gives 0 and leaves the size as it is, because integer
    // division truncates.
    const int next = size - delta / 120;
    return std::clamp(next, 6, 48);
}

int TForm9::zoomByWheel(int delta) {
    // QFont::pointSize is -1 for a font set in pixels; the clamp then turns any result below 6
    // into 6.
    QFont font = Memo1->font();
    const int size = zoomedFontSize(font.pointSize(), delta);
    font.setPointSize(size);
    Memo1->setFont(font);
    return size;
}

bool TForm9::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Memo1->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            zoomByWheel(wheel->angleDelta().y());
            // Returning true consumes the event, so the memo does not also scroll; without Ctrl
            // the wheel scrolls as usual.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace marlowick
