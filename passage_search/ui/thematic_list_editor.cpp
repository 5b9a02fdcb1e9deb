/*
 * Builds the thematic list editor window: a non-wrapping memo, Сохранить and Закрыть buttons, a
 * context menu of list tools built from a table, and a status bar whose first panel shows the line
 * count. Every tool sends the memo's whole text through applyListTool and writes the result back
 * as a single replacement, so one undo reverts it. loadList fills the memo from a file and
 * remembers that file in the session, and save asks first and then writes to the remembered path.
 * A one-second timer keeps the count current while the user types.
 */
#include "passage_search/ui/thematic_list_editor.h"

#include "passage_search/engine/search_session.h"
#include "common/documents/ui/document_list.h"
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

// One row per menu entry: the tool it runs, the action's object name, its caption, its key, and
// whether a separator follows it.
struct ToolItem {
    ListTool tool;
    const char *name;
    const char16_t *caption;
    QKeyCombination keys;
    bool separatorAfter;
};

// Rows are in menu order; the array has kListToolCount entries, and entry i becomes ToolActions[i]
// in the constructor's loop.
const ToolItem kTools[kListToolCount] = {
    {ListTool::Upper, "toUpperCaseItem", u"ВЕРХНИЙ РЕГИСТР", Qt::Key_F1, false},
    {ListTool::Lower, "toLowerCaseItem", u"нижний регистр", Qt::Key_F2, false},
    {ListTool::FirstUpper, "firstLetterUpperItem", u"Первая заглавная", Qt::Key_F3, false},
    {ListTool::FirstUpperEach, "firstLettersUpperItem", u"Первые Заглавные", Qt::Key_F4, true},
    {ListTool::SortAlphabet, "sortAlphabeticallyItem", u"Сортировать по алфавиту", Qt::Key_F5, false},
    {ListTool::SortLength, "sortByLengthItem", u"Сортировать по длине строки", Qt::Key_F6, false},
    {ListTool::Reverse, "reverseOrderItem", u"Обратный порядок", Qt::Key_F7, true},
    {ListTool::DeleteEmpty, "deleteEmptyLinesItem", u"Удалить пустые строки", Qt::Key_F8, false},
    {ListTool::DeleteRepeats, "deleteRepeatedLinesItem", u"Удалить повторяющиеся строки", Qt::Key_F9, true},
    {ListTool::Trim, "trimLinesItem", u"Удалить пробелы в начале и в конце строки", Qt::Key_F10, false},
    {ListTool::CollapseBlanks, "collapseBlanksItem", u"Удалить многочисленные пробелы", Qt::Key_F11, false},
    {ListTool::TabsToBlanks, "tabsToBlanksItem", u"Заменить табуляции на пробелы", Qt::Key_F12, true},
    {ListTool::TabsToBreaks, "tabsToBreaksItem", u"Заменить табуляции на перевод строки", Qt::SHIFT | Qt::Key_F1, false},
    {ListTool::CommasToBreaks, "commasToBreaksItem", u"Заменить запятые на перевод строки", Qt::SHIFT | Qt::Key_F2, false},
    {ListTool::SemicolonsToBreaks, "semicolonsToBreaksItem", u"Заменить точки с запятыми на переводы строки", Qt::SHIFT | Qt::Key_F3,
     true},
    {ListTool::OneWordPerLine, "oneWordPerLineItem", u"По одному слову в строке", Qt::CTRL | Qt::Key_F1, false},
    {ListTool::FirstWordOnly, "firstWordOnlyItem", u"Оставить только первое слово в строке", Qt::CTRL | Qt::Key_F2, false},
    {ListTool::CutAfterTab, "cutAfterTabItem", u"Удалить остаток строки после табуляции", Qt::CTRL | Qt::Key_F3, true},
    {ListTool::RemoveRound, "removeRoundBracketsItem", u"Удалить (круглые скобки и их содержимое)", Qt::CTRL | Qt::Key_F4, false},
    {ListTool::RemoveSquare, "removeSquareBracketsItem", u"Удалить [квадратные скобки и их содержимое]", Qt::CTRL | Qt::Key_F5, false},
    {ListTool::RemoveCurly, "removeCurlyBracketsItem", u"Удалить {фигурные скобки и их содержимое}", Qt::CTRL | Qt::Key_F6, false},
    {ListTool::RemoveAngle, "removeTagsItem", u"Удалить <теги и их содержимое>", Qt::CTRL | Qt::Key_F7, true},
};

}  // namespace

ThematicListEditor::ThematicListEditor(SearchSession &session, QWidget *parent)
    : QMainWindow(parent, Qt::Window), session_(session) {
    setObjectName(QStringLiteral("ThematicListEditor"));
    setWindowTitle(QStringLiteral("Тематический список"));

    listEdit = new QPlainTextEdit;
    listEdit->setObjectName(QStringLiteral("listEdit"));
    listEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    listEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    listEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    saveButton = new QPushButton(common::mainImage(12), QStringLiteral("Сохранить"));
    saveButton->setObjectName(QStringLiteral("saveButton"));
    closeButton = new QPushButton(common::mainImage(7), QStringLiteral("Закрыть"));
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(saveButton, &QPushButton::clicked, this, &ThematicListEditor::save);
    connect(closeButton, &QPushButton::clicked, this, &ThematicListEditor::closeWindow);

    auto *central = new QWidget(this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(listEdit, 1);
    layout->addLayout(buttons);
    setCentralWidget(central);

    // The tools are the memo's context menu; their keys are the window's own,
    // so F1 here never reaches the main window's help.
    toolMenu = new QMenu(this);
    toolMenu->setObjectName(QStringLiteral("toolMenu"));
    for (int i = 0; i < kListToolCount; ++i) {
        const ToolItem &item = kTools[i];
        QAction *action = toolMenu->addAction(QString::fromUtf16(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(QKeySequence(item.keys));
        // The window shortcut context makes the keys work anywhere in this window while it is
        // active, without the menu being open.
        action->setShortcutContext(Qt::WindowShortcut);
        // The tool is copied into the lambda, so each action keeps its own tool after the loop
        // moves on.
        const ListTool tool = item.tool;
        connect(action, &QAction::triggered, this, [this, tool] { applyTool(tool); });
        // Adding the action to the window as well is what keeps its key live while the menu is
        // closed.
        addAction(action);
        ToolActions[i] = action;
        if (item.separatorAfter) toolMenu->addSeparator();
    }
    SaveAction = toolMenu->addAction(QStringLiteral("Сохранить"), this, &ThematicListEditor::save);
    SaveAction->setObjectName(QStringLiteral("saveItem"));
    SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAction->setShortcutContext(Qt::WindowShortcut);
    addAction(SaveAction);
    // A custom context menu replaces the memo's own edit menu; for a scroll area the requested
    // position is in viewport coordinates, so it is mapped from the viewport.
    listEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listEdit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { toolMenu->popup(listEdit->viewport()->mapToGlobal(pos)); });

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

    countTimer = new QTimer(this);
    // Recounting every second catches lines typed by hand; setText and the tools also refresh the
    // count at once.
    countTimer->setInterval(1000);
    connect(countTimer, &QTimer::timeout, this, &ThematicListEditor::refreshCount);
    countTimer->start();

    // The width is at least 251, or more if the status bar with its two fixed-width panels needs
    // it.
    resize(std::max(251, statusBar()->sizeHint().width()), 435);
}

ThematicListEditor::~ThematicListEditor() = default;

QString ThematicListEditor::text() const {
    return platform::MemoAdapter(listEdit).text();
}

void ThematicListEditor::setText(const QString &text) {
    platform::MemoAdapter(listEdit).setText(text);
    refreshCount();
}

bool ThematicListEditor::loadList(const QString &path) {
    QByteArray bytes;
    if (!platform::readWholeFile(path, &bytes)) {
        // The message goes to this window when it is shown, and otherwise to its owner.
        platform::showMessage(common::cannotOpenText(path), isVisible() ? this : parentWidget());
        return false;
    }
    setText(platform::decodeUtf8(bytes));
    // The path is stored only after a successful read, so a failed read leaves both the memo and
    // thematicListPath as they were.
    session_.thematicListPath = path;
    return true;
}

void ThematicListEditor::showEditor() {
    // Centring happens only while the window is hidden, so a window the user has moved keeps its
    // place. Example: owner centre (500, 400) and a 251x435 frame give a top-left of (375, 183).
    if (!isVisible()) {
        if (QWidget *owner = parentWidget())
            move(owner->frameGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    show();
    raise();
    activateWindow();
}

void ThematicListEditor::applyTool(ListTool tool) {
    // The tool works on the whole text, never on the selection; selecting everything first lets
    // replaceSelection swap all of it in one edit.
    const QString changed = applyListTool(tool, text());
    // One undoable step, as if the whole text had been typed over.
    listEdit->selectAll();
    platform::MemoAdapter(listEdit).replaceSelection(changed);
    refreshCount();
}

void ThematicListEditor::save() {
    // The question is asked even when no list has been loaded; with an empty path the answer is
    // then dropped and nothing is written.
    if (!platform::askYesNo(this, confirmationCaption(), saveChangesText(), platform::MessageIcon::Question)) return;
    const QString &path = session_.thematicListPath;
    if (path.isEmpty()) return;
    // The bytes come from encodeThematicList; a failed write shows a message naming the path and
    // leaves the memo as it is.
    if (!platform::writeFileAtomically(path, encodeThematicList(text())))
        platform::showMessage(common::cannotWriteText(path), this);
}

void ThematicListEditor::closeWindow() {
    close();
}

void ThematicListEditor::refreshCount() {
    const int lines = platform::MemoAdapter(listEdit).lineCount();
    // A count of 0 blanks the panel instead of showing zero entries.
    StatusPanels[0]->setText(lines > 0 ? QStringLiteral("Записей: ") + QString::number(lines) : QString());
}

}  // namespace marlowick
