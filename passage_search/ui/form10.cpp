/*
 * A non-modal editor for one text list, kept in a plain-text memo. loadList reads a file, decodes
 * it as UTF-8 into the memo and remembers its path in FilterFilename. The memo's context menu is
 * built from the kTools table, and window-wide shortcuts reach the same actions. Each tool runs
 * applyListTool over the whole memo text and puts the result back as one replacement. Saving asks
 * for confirmation and then writes encodeThematicList's bytes to FilterFilename. A one-second
 * timer, setText and each tool keep the entry count in the status bar current.
 */
#include "passage_search/ui/form10.h"

#include "passage_search/engine/program_state.h"
#include "common/documents/ui/document_list.h"
#include "passage_search/ui/forms.h"
#include "common/documents/ui/image_list.h"
#include "platform/atomic_file.h"
#include "platform/text_lines.h"
#include "platform/ui/memo_adapter.h"
#include "platform/ui/message_boxes.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace marlowick {

QString saveChangesText() {
    return QStringLiteral("Сохранить изменения");
}

QString confirmationCaption() {
    return QStringLiteral("Подтверждение");
}

namespace {

// One row of the tool menu: the tool to apply, the action's object name, a UTF-16 caption
// converted with fromUtf16, the shortcut, and whether a menu separator follows the item.
struct ToolItem {
    ListTool tool;
    const char *name;
    const char16_t *caption;
    QKeyCombination keys;
    bool separatorAfter;
};

// Row order is the menu order and also the index into ToolActions. The separator after the last
// row sets the save item apart from the tools.
const ToolItem kTools[kListToolCount] = {
    {ListTool::Upper, "N1", u"ВЕРХНИЙ РЕГИСТР", Qt::Key_F1, false},
    {ListTool::Lower, "N2", u"нижний регистр", Qt::Key_F2, false},
    {ListTool::FirstUpper, "N3", u"Первая заглавная", Qt::Key_F3, false},
    {ListTool::FirstUpperEach, "N9", u"Первые Заглавные", Qt::Key_F4, true},
    {ListTool::SortAlphabet, "N5", u"Сортировать по алфавиту", Qt::Key_F5, false},
    {ListTool::SortLength, "N10", u"Сортировать по длине строки", Qt::Key_F6, false},
    {ListTool::Reverse, "N12", u"Обратный порядок", Qt::Key_F7, true},
    {ListTool::DeleteEmpty, "N6", u"Удалить пустые строки", Qt::Key_F8, false},
    {ListTool::DeleteRepeats, "N21", u"Удалить повторяющиеся строки", Qt::Key_F9, true},
    {ListTool::Trim, "N13", u"Удалить пробелы в начале и в конце строки", Qt::Key_F10, false},
    {ListTool::CollapseBlanks, "N15", u"Удалить многочисленные пробелы", Qt::Key_F11, false},
    {ListTool::TabsToBlanks, "N16", u"Заменить табуляции на пробелы", Qt::Key_F12, true},
    {ListTool::TabsToBreaks, "N27", u"Заменить табуляции на перевод строки", Qt::SHIFT | Qt::Key_F1, false},
    {ListTool::CommasToBreaks, "N28", u"Заменить запятые на перевод строки", Qt::SHIFT | Qt::Key_F2, false},
    {ListTool::SemicolonsToBreaks, "N29", u"Заменить точки с запятыми на переводы строки", Qt::SHIFT | Qt::Key_F3,
     true},
    {ListTool::OneWordPerLine, "N17", u"По одному слову в строке", Qt::CTRL | Qt::Key_F1, false},
    {ListTool::FirstWordOnly, "N19", u"Оставить только первое слово в строке", Qt::CTRL | Qt::Key_F2, false},
    {ListTool::CutAfterTab, "N20", u"Удалить остаток строки после табуляции", Qt::CTRL | Qt::Key_F3, true},
    {ListTool::RemoveRound, "N22", u"Удалить (круглые скобки и их содержимое)", Qt::CTRL | Qt::Key_F4, false},
    {ListTool::RemoveSquare, "N24", u"Удалить [квадратные скобки и их содержимое]", Qt::CTRL | Qt::Key_F5, false},
    {ListTool::RemoveCurly, "N25", u"Удалить {фигурные скобки и их содержимое}", Qt::CTRL | Qt::Key_F6, false},
    {ListTool::RemoveAngle, "N23", u"Удалить <теги и их содержимое>", Qt::CTRL | Qt::Key_F7, true},
};

}  // namespace

TForm10::TForm10(QWidget *parent) : QMainWindow(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("Тематический список"));

    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // No wrapping, so each entry of the list stays on one visual line, however long it is.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    BitBtn2 = new QPushButton(common::mainImage(12), QStringLiteral("Сохранить"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(common::mainImage(7), QStringLiteral("Закрыть"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn2, &QPushButton::clicked, this, &TForm10::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm10::BitBtn1Click);

    auto *central = new QWidget(this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
    setCentralWidget(central);

    // The tools are the memo's context menu; their keys are the window's own,
    // so F1 here never reaches the main window's help.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (int i = 0; i < kListToolCount; ++i) {
        const ToolItem &item = kTools[i];
        QAction *action = PopupMenu1->addAction(QString::fromUtf16(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(QKeySequence(item.keys));
        // With a window context, the key works while any widget of this window has focus, not only
        // the memo.
        action->setShortcutContext(Qt::WindowShortcut);
        const ListTool tool = item.tool;
        // The tool is captured by value, so each action applies its own row's tool and not the
        // loop's last one.
        connect(action, &QAction::triggered, this, [this, tool] { applyTool(tool); });
        // The action is also added to the window because a shortcut on an action that exists only
        // in a closed menu would not fire.
        addAction(action);
        ToolActions[i] = action;
        if (item.separatorAfter) PopupMenu1->addSeparator();
    }
    // Menu and Ctrl+S call the same handler as the button, so the confirmation question is asked
    // on every route.
    SaveAction = PopupMenu1->addAction(QStringLiteral("Сохранить"), this, &TForm10::BitBtn2Click);
    SaveAction->setObjectName(QStringLiteral("N26"));
    SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAction->setShortcutContext(Qt::WindowShortcut);
    addAction(SaveAction);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped from the viewport to place the
    // menu under the mouse.
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(pos)); });

    // Panel 0 shows the entry count. Panel 1 only takes a fixed 50 px here and is given no text in
    // this file.
    StatusPanels[0] = new QLabel(this);
    StatusPanels[0]->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanels[0]->setFixedWidth(200);
    StatusPanels[0]->setAlignment(Qt::AlignCenter);
    StatusPanels[1] = new QLabel(this);
    StatusPanels[1]->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanels[1]->setFixedWidth(50);
    for (QLabel *panel : StatusPanels) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addWidget(panel);
    }

    // Every 1000 ms the count is refreshed, so typing by hand shows in the status bar within a
    // second.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm10::Timer1Timer);
    Timer1->start();

    // The width is at least 251 px, or wider if the status bar's two fixed panels need more room.
    // The height is 435 px.
    resize(std::max(251, statusBar()->sizeHint().width()), 435);
}

TForm10::~TForm10() {
    // The global is cleared only when it still points to this window, so another instance already
    // stored in Form10 stays reachable.
    if (Form10 == this) Form10 = nullptr;
}

QString TForm10::text() const {
    return platform::MemoAdapter(Memo1).text();
}

void TForm10::setText(const QString &text) {
    platform::MemoAdapter(Memo1).setText(text);
    // The count is refreshed at once instead of waiting up to a second for the timer.
    Timer1Timer();
}

bool TForm10::loadList(const QString &path) {
    QByteArray bytes;
    if (!platform::readWholeFile(path, &bytes)) {
        // While hidden, the error message is parented to the owner rather than to an invisible
        // window.
        platform::showMessage(common::cannotOpenText(path), isVisible() ? this : parentWidget());
        return false;
    }
    setText(platform::decodeUtf8(bytes));
    FilterFilename = path;
    return true;
}

void TForm10::showEditor() {
    if (!isVisible()) {
        // A hidden window is centred on its owner before it is shown, while a visible one keeps
        // its place. Example: owner centre (500, 400) and a 251×435 frame give move(375, 183).
        if (QWidget *owner = parentWidget())
            move(owner->frameGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    show();
    raise();
    activateWindow();
}

void TForm10::applyTool(ListTool tool) {
    // The tool works on the whole text, not on the selection.
    const QString changed = applyListTool(tool, text());
    // One undoable step, as if the whole text had been typed over.
    Memo1->selectAll();
    platform::MemoAdapter(Memo1).replaceSelection(changed);
    // The count is refreshed at once, since tools such as deleting empty lines or splitting at
    // commas change it.
    Timer1Timer();
}

void TForm10::BitBtn2Click() {
    // Declining returns with nothing written.
    if (!platform::askYesNo(this, confirmationCaption(), saveChangesText(), platform::MessageIcon::Question)) return;
    // With no list loaded (empty FilterFilename), the method returns quietly after the question
    // has been answered yes.
    if (FilterFilename.isEmpty()) return;
    // The memo is left as it is whether or not the write succeeds; a failure only shows a message.
    if (!platform::writeFileAtomically(FilterFilename, encodeThematicList(text())))
        platform::showMessage(common::cannotWriteText(FilterFilename), this);
}

void TForm10::BitBtn1Click() {
    close();
}

void TForm10::Timer1Timer() {
    const int lines = platform::MemoAdapter(Memo1).lineCount();
    // With no lines the panel is blank rather than showing a count of 0.
    StatusPanels[0]->setText(lines > 0 ? QStringLiteral("Записей: ") + QString::number(lines) : QString());
}

}  // namespace marlowick
