/*
 * Builds and drives the TForm1 window. The constructor sets the window font, installs the memo,
 * builds the menus and then the three toolbars, adds the status panels, sizes and centres the
 * window and seeds random_. addCommand files each menu action in commands_ under its caption, and
 * addButtonBar fetches the same actions back, so a menu item, its shortcut and its button run one
 * slot. Text commands edit the selection through rewriteSelection or insertExclamation. File
 * commands keep openFile_, saveFile_ and saveFileChosen_ so that each dialog starts from the last
 * choice.
 */
#include "speech_stylizer/ui/main_form.h"

#include "common/site_host.h"
#include "platform/paths.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/shell.h"
#include "speech_stylizer/engine/speech_rules.h"
#include "speech_stylizer/engine/text_document_file.h"
#include "speech_stylizer/ui/pictures.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>

namespace tovarle {
namespace {

using namespace Qt::Literals::StringLiterals;

// The client area of the window: toolbars, memo and status bar, below the menu.
constexpr QSize kClientSize(783, 466);

// QFontDialog::getFont sets ok only when the user accepts, so a cancelled dialog yields nullopt
// and N21Click leaves the memo font alone.
std::optional<QFont> chooseFontWithDialog(QWidget *parent, const QFont &current) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, current, parent);
    if (!ok) return std::nullopt;
    return font;
}

}  // namespace

// Memo1 is declared before memo_ in the class, so it is initialised first and memo_ wraps the
// finished editor; swapping those two fields would hand memo_ an uninitialised pointer.
TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent), Memo1(new QPlainTextEdit(this)), memo_(Memo1), fontChooser_(chooseFontWithDialog) {
    curPath_ = platform::curPath();

    setWindowTitle(u"Tovarle"_s);
    // Tahoma where it is installed; elsewhere a condensed face of about its
    // width, so the menus and the button captions fit the window as designed.
    QFont windowFont;
    windowFont.setFamilies({u"Tahoma"_s, u"DejaVu Sans Condensed"_s, u"Nimbus Sans Narrow"_s});
    windowFont.setPointSize(8);
    setFont(windowFont);
    setContextMenuPolicy(Qt::NoContextMenu);  // no menu to hide the toolbars

    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setFont(font());
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->document()->setDocumentMargin(3);
    setCentralWidget(Memo1);

    // addButtonBar looks its actions up in commands_, which only buildMenus fills, so the menus
    // must be built first.
    buildMenus();
    buildToolBars();

    statusBar()->setObjectName(u"StatusBar1"_s);
    for (int width : {200, 200, 200, 50}) {
        auto *panel = new QLabel(statusBar());
        panel->setFixedWidth(width);
        panel->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(panel);
    }

    // kClientSize leaves out the menu bar, so its height is added: a 20-pixel menu bar gives a
    // window of 783 by 486.
    const int menuHeight = menuBar()->sizeHint().height();
    resize(kClientSize.width(), kClientSize.height() + menuHeight);
    // rect().center() is half the window size, so the move lays the window's centre on the centre
    // of the screen's free area.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // N46Click, N48Click and insertExclamation dereference random_, so it must hold a source
    // before any command runs.
    random_ = makeClockSeededRandom();
    Memo1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::setRandomSource(std::unique_ptr<RandomSource> random) { random_ = std::move(random); }

// An empty QKeySequence, as {} gives, sets no shortcut. commands_ is keyed by caption, so a second
// command with the same caption would replace the first entry, and command() and addButtonBar
// would reach only the later action.
QAction *TForm1::addCommand(QMenu *menu, const QString &caption, const QKeySequence &shortcut,
                            void (TForm1::*handler)()) {
    auto *action = menu->addAction(caption);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, handler);
    commands_.insert(caption, action);
    return action;
}

void TForm1::buildMenus() {
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"MainMenu1"_s);
    bar->setFont(font());

    QMenu *file = bar->addMenu(u"Файл"_s);
    // Only the file, edit, settings and help items get drawn glyphs; the speech commands receive
    // bubble icons in addButtonBar, hidden in menus, and the Дополнительно items get none.
    addCommand(file, u"Новый"_s, QKeySequence(u"Ctrl+N"_s), &TForm1::N20Click)->setIcon(menuGlyph(MenuGlyph::New));
    file->addSeparator();
    addCommand(file, u"Открыть"_s, QKeySequence(u"Ctrl+O"_s), &TForm1::N4Click)->setIcon(menuGlyph(MenuGlyph::Open));
    file->addSeparator();
    addCommand(file, u"Сохранить"_s, QKeySequence(u"Ctrl+S"_s), &TForm1::N6Click)->setIcon(menuGlyph(MenuGlyph::Save));
    addCommand(file, u"Сохранить как"_s, {}, &TForm1::N7Click)->setIcon(menuGlyph(MenuGlyph::SaveAs));
    file->addSeparator();
    addCommand(file, u"Выход"_s, {}, &TForm1::N9Click)->setIcon(menuGlyph(MenuGlyph::Exit));

    QMenu *edit = bar->addMenu(u"Редактирование"_s);
    addCommand(edit, u"Копировать текст в буфер обмена"_s, {}, &TForm1::CopyTextClick)
        ->setIcon(menuGlyph(MenuGlyph::Copy));
    edit->addSeparator();
    addCommand(edit, u"Вставить текст из буфера обмена"_s, {}, &TForm1::PasteTextClick)
        ->setIcon(menuGlyph(MenuGlyph::Paste));

    QMenu *defects = bar->addMenu(u"Нарушения речи"_s);
    addCommand(defects, u"Картавый"_s, QKeySequence(u"F2"_s), &TForm1::N36Click);
    addCommand(defects, u"Шепелявый"_s, QKeySequence(u"F3"_s), &TForm1::N45Click);
    addCommand(defects, u"Заика"_s, QKeySequence(u"F4"_s), &TForm1::N46Click);
    addCommand(defects, u"Ребёнок"_s, QKeySequence(u"F5"_s), &TForm1::N47Click);
    addCommand(defects, u"Пьяный"_s, QKeySequence(u"F6"_s), &TForm1::N48Click);

    QMenu *accents = bar->addMenu(u"Национальные особенности"_s);
    addCommand(accents, u"Азиат"_s, QKeySequence(u"Ctrl+F2"_s), &TForm1::N50Click);
    addCommand(accents, u"Американец"_s, QKeySequence(u"Ctrl+F3"_s), &TForm1::N51Click);
    addCommand(accents, u"Африканец"_s, QKeySequence(u"Ctrl+F4"_s), &TForm1::N52Click);
    addCommand(accents, u"Европеец"_s, QKeySequence(u"Ctrl+F5"_s), &TForm1::N53Click);
    addCommand(accents, u"Кавказец"_s, QKeySequence(u"Ctrl+F6"_s), &TForm1::N54Click);
    addCommand(accents, u"Русский"_s, QKeySequence(u"Ctrl+F7"_s), &TForm1::N55Click);
    addCommand(accents, u"Украинец"_s, QKeySequence(u"Ctrl+F8"_s), &TForm1::N56Click);

    QMenu *exclamations = bar->addMenu(u"Добавить восклицания"_s);
    addCommand(exclamations, u"Комплимент"_s, QKeySequence(u"Shift+F2"_s), &TForm1::N38Click);
    addCommand(exclamations, u"Надежда"_s, QKeySequence(u"Shift+F4"_s), &TForm1::N39Click);
    // Благодарность takes Shift+F3 and Надежда Shift+F4, so in this menu the keys do not follow
    // the item order.
    addCommand(exclamations, u"Благодарность"_s, QKeySequence(u"Shift+F3"_s), &TForm1::N13Click);
    addCommand(exclamations, u"Удивление"_s, QKeySequence(u"Shift+F5"_s), &TForm1::N40Click);
    exclamations->addSeparator();
    addCommand(exclamations, u"Досада"_s, QKeySequence(u"Shift+F6"_s), &TForm1::N42Click);
    addCommand(exclamations, u"Страх"_s, QKeySequence(u"Shift+F7"_s), &TForm1::N43Click);
    addCommand(exclamations, u"Недовольство"_s, QKeySequence(u"Shift+F8"_s), &TForm1::N14Click);
    addCommand(exclamations, u"Брань"_s, QKeySequence(u"Shift+F9"_s), &TForm1::N44Click);

    QMenu *extra = bar->addMenu(u"Дополнительно"_s);
    addCommand(extra, u"По буквам"_s, QKeySequence(u"Shift+Ctrl+F2"_s), &TForm1::N34Click);
    addCommand(extra, u"По цифрам"_s, QKeySequence(u"Shift+Ctrl+F3"_s), &TForm1::N32Click);
    addCommand(extra, u"По слогам"_s, QKeySequence(u"Shift+Ctrl+F4"_s), &TForm1::N31Click);
    addCommand(extra, u"Числа в слова"_s, QKeySequence(u"Shift+Ctrl+F5"_s), &TForm1::N33Click);

    QMenu *settings = bar->addMenu(u"Настройки"_s);
    addCommand(settings, u"Шрифт"_s, {}, &TForm1::N21Click)->setIcon(menuGlyph(MenuGlyph::Font));

    QMenu *help = bar->addMenu(u"Помощь"_s);
    addCommand(help, u"Справка"_s, QKeySequence(u"F1"_s), &TForm1::N15Click)->setIcon(menuGlyph(MenuGlyph::Help));
    help->addSeparator();
    addCommand(help, u"Сетевая справка (обновляется)"_s, QKeySequence(u"Shift+F1"_s), &TForm1::N17Click)
        ->setIcon(menuGlyph(MenuGlyph::OnlineHelp));
    help->addSeparator();
    addCommand(help, u"О программе"_s, QKeySequence(u"Ctrl+F1"_s), &TForm1::N19Click)
        ->setIcon(menuGlyph(MenuGlyph::About));
}

// Each pair is a menu caption and the sample for its bubble; a pair with an empty caption adds an
// 8-pixel spacer instead of a button.
QToolBar *TForm1::addButtonBar(const QString &name, const QSize &buttonSize, const QColor &colour,
                               const QList<std::pair<QString, QString>> &buttons) {
    auto *bar = new QToolBar(name, this);
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(72);
    bar->setIconSize(QSize(48, 48));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Hue offset in degrees, 6 more per button; spacers do not advance it, so the eight
    // exclamation buttons get offsets 0 to 42.
    int hue = 0;
    for (const auto &[caption, sample] : buttons) {
        if (caption.isEmpty()) {
            auto *gap = new QWidget(bar);
            gap->setFixedWidth(8);
            bar->addWidget(gap);
            continue;
        }
        // The caption must match the one given to addCommand exactly, else value() returns null
        // and the assertion stops debug builds.
        QAction *action = commands_.value(caption);
        Q_ASSERT(action);
        // Neighbouring buttons get slightly different shades of the bar's colour.
        action->setIcon(bubblePicture(sample, QColor::fromHsv((colour.hsvHue() + hue) % 360, colour.hsvSaturation(),
                                                              colour.value())));
        action->setIconVisibleInMenu(false);
        hue += 6;
        bar->addAction(action);
        // Fixing the size of the button that addAction made gives every button of a bar the same
        // width, whatever its caption.
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action))) {
            button->setFixedSize(buttonSize);
            button->setFont(font());
        }
    }
    addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

// Button order follows these lists, not the menus (Пьяный comes before Заика), and each bar has
// its own button width.
void TForm1::buildToolBars() {
    ToolBar1 = addButtonBar(u"ToolBar1"_s, QSize(68, 68), QColor(0x8c, 0xa6, 0xe6),
                            {{u"Азиат"_s, u"Аз"_s},
                             {u"Американец"_s, u"Ам"_s},
                             {u"Африканец"_s, u"Аф"_s},
                             {u"Европеец"_s, u"Ев"_s},
                             {u"Кавказец"_s, u"Кв"_s},
                             {u"Русский"_s, u"Ру"_s},
                             {u"Украинец"_s, u"Ук"_s}});
    addToolBarBreak();
    ToolBar2 = addButtonBar(u"ToolBar2"_s, QSize(67, 68), QColor(0xf0, 0xb0, 0x6c),
                            {{u"Картавый"_s, u"ыба"_s},
                             {u"Шепелявый"_s, u"жуб"_s},
                             {u"Пьяный"_s, u"ик!"_s},
                             {u"Заика"_s, u"мо-мо"_s},
                             {u"Ребёнок"_s, u"лыба"_s}});
    addToolBarBreak();
    ToolBar3 = addButtonBar(u"ToolBar3"_s, QSize(84, 68), QColor(0xb4, 0x9c, 0xe8),
                            {{u"Комплимент"_s, u"Браво!"_s},
                             {u"Надежда"_s, u"Авось"_s},
                             {u"Благодарность"_s, u"Спасибо"_s},
                             {u"Удивление"_s, u"Ого!"_s},
                             {QString(), QString()},
                             {u"Досада"_s, u"Эх!"_s},
                             {u"Страх"_s, u"Ой!"_s},
                             {u"Недовольство"_s, u"Ну вот"_s},
                             {u"Брань"_s, u"#@!"_s}});
}

// ---- text commands ----

void TForm1::replaceSelectionInOneStep(const QString &text) {
    // The cursor only brackets the edit, so everything memo_.replaceSelection does to the document
    // is undone by one undo.
    QTextCursor block(Memo1->document());
    block.beginEditBlock();
    memo_.replaceSelection(text);
    block.endEditBlock();
}

void TForm1::rewriteSelection(const std::function<QString(const QString &)> &rewrite, bool selectResult) {
    const QString selected = memo_.selectedText();
    if (selected.isEmpty()) return;
    // The start is read before the replacement, since the selection is gone afterwards; a
    // 4-character selection at 10 rewritten into 6 characters then becomes select(10, 6).
    const int start = memo_.selectionStart();
    const QString result = rewrite(selected);
    replaceSelectionInOneStep(result);
    if (selectResult) memo_.select(start, int(result.size()));
}

// Unlike rewriteSelection this also runs with nothing selected; selected text is replaced by the
// phrase, which is left selected from the old start.
void TForm1::insertExclamation(Mood mood) {
    const QString phrase = randomExclamation(mood, *random_);
    const int start = memo_.selectionStart();
    replaceSelectionInOneStep(phrase);
    memo_.select(start, int(phrase.size()));
}

void TForm1::N36Click() { rewriteSelection(tovarle_kartaviy); }
void TForm1::N45Click() { rewriteSelection(tovarle_shepelyaviy); }
// The stutter and drunk rules also take a random source, so a lambda reads random_ at call time
// and a source set later by setRandomSource is used.
void TForm1::N46Click() {
    rewriteSelection([this](const QString &text) { return tovarle_zaika(text, *random_); });
}
void TForm1::N47Click() { rewriteSelection(tovarle_rebenok); }
void TForm1::N48Click() {
    rewriteSelection([this](const QString &text) { return tovarle_pianiy(text, *random_); });
}
void TForm1::N50Click() { rewriteSelection(tovarle_aziat); }
void TForm1::N51Click() { rewriteSelection(tovarle_american); }
void TForm1::N52Click() { rewriteSelection(tovarle_african); }
void TForm1::N53Click() { rewriteSelection(tovarle_european); }
void TForm1::N54Click() { rewriteSelection(tovarle_kavkazets); }
void TForm1::N55Click() { rewriteSelection(tovarle_russkiy); }
void TForm1::N56Click() { rewriteSelection(tovarle_ukrainets); }

void TForm1::N38Click() { insertExclamation(Mood::Compliment); }
void TForm1::N13Click() { insertExclamation(Mood::Gratitude); }
void TForm1::N39Click() { insertExclamation(Mood::Hope); }
void TForm1::N40Click() { insertExclamation(Mood::Surprise); }
void TForm1::N42Click() { insertExclamation(Mood::Annoyance); }
void TForm1::N43Click() { insertExclamation(Mood::Fear); }
void TForm1::N14Click() { insertExclamation(Mood::Discontent); }
void TForm1::N44Click() { insertExclamation(Mood::Curse); }

void TForm1::N34Click() { rewriteSelection(spellLetters); }
void TForm1::N32Click() { rewriteSelection(sayDigits); }
void TForm1::N31Click() { rewriteSelection(hyphenateSyllables); }
void TForm1::N33Click() { rewriteSelection(numbersToWords, false); }

void TForm1::CopyTextClick() {
    QString text = memo_.selectedText();
    // Falls back to the whole memo when nothing is selected; the memo adapter shows line breaks as
    // CR LF, so they become plain LF on the clipboard.
    if (text.isEmpty()) text = memo_.text();
    platform::clipboard().setText(QString(text).replace(u"\r\n"_s, u"\n"_s));
}

void TForm1::PasteTextClick() {
    const QString text = platform::clipboard().text();
    // An empty clipboard makes no edit and no undo step.
    if (text.isEmpty()) return;
    replaceSelectionInOneStep(text);
}

// ---- files ----

void TForm1::N20Click() {
    memo_.clear();
    // saveFile_ keeps its name and encoding, so the dialog that Сохранить now opens starts from
    // them.
    saveFileChosen_ = false;
}

void TForm1::N4Click() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.caption = u"Открыть"_s;
    request.fileName = openFile_.name;
    request.withEncoding = true;
    request.encodingIndex = openFile_.encoding;
    const platform::FileDialogResult answer = platform::runFileDialog(this, request);
    if (!answer.accepted || answer.fileName().isEmpty()) return;

    // The choice stays local until the file has loaded, so a failed open leaves the memo, the
    // title and both remembered files as they were.
    const DialogFile chosen{answer.fileName(), answer.encodingIndex};
    QString text, error;
    if (!loadTextDocument(chosen.name, chosen.encoding, &text, &error)) {
        platform::showError(u"Не удалось открыть файл \"%1\".\n%2"_s.arg(chosen.name, error), this);
        return;
    }
    memo_.setText(text);
    setWindowTitle(u"Tovarle - "_s + chosen.name);
    // Both dialogs now remember this file, so Сохранить writes back to it in the same encoding
    // without asking.
    openFile_ = chosen;
    saveFile_ = chosen;
    saveFileChosen_ = true;
}

// Shows the error itself and returns whether the write worked; callers use the result only to
// decide whether to remember the file.
bool TForm1::writeTo(const DialogFile &file) {
    QString error;
    if (saveTextDocument(file.name, memo_.lines(), file.encoding, &error)) return true;
    platform::showError(u"Не удалось сохранить файл \"%1\".\n%2"_s.arg(file.name, error), this);
    return false;
}

void TForm1::N6Click() {
    // Writes at once only when a file was chosen since the last Новый, has a name and still
    // exists; a file deleted after opening leads to the Сохранить как dialog.
    if (saveFileChosen_ && !saveFile_.name.isEmpty() && QFileInfo::exists(saveFile_.name)) {
        writeTo(saveFile_);
        return;
    }
    N7Click();
}

// saveFile_ and saveFileChosen_ change only after a successful write, so a failed save keeps the
// earlier target; openFile_ is left as it was.
void TForm1::N7Click() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.caption = u"Сохранить как"_s;
    request.fileName = saveFile_.name;
    request.withEncoding = true;
    request.encodingIndex = saveFile_.encoding;
    const platform::FileDialogResult answer = platform::runFileDialog(this, request);
    if (!answer.accepted || answer.fileName().isEmpty()) return;

    const DialogFile chosen{answer.fileName(), answer.encodingIndex};
    if (!writeTo(chosen)) return;
    saveFile_ = chosen;
    saveFileChosen_ = true;
}

void TForm1::N9Click() { QCoreApplication::quit(); }

// ---- settings and help ----

void TForm1::N21Click() {
    // Only the memo takes the chosen font; menus and buttons keep the window font.
    if (const std::optional<QFont> font = fontChooser_(this, Memo1->font())) Memo1->setFont(*font);
}

// The help file is looked for in curPath_, read once at construction.
void TForm1::N15Click() { platform::openLocalPath(platform::joinPath(curPath_, u"Tovarle.chm"_s)); }

void TForm1::N17Click() {
    const QString host = common::siteHost();
    // With no site host there is no online help address, and nothing opens.
    if (host.isEmpty()) return;
    platform::openWebAddress(host + u"/products/hethercombe/help/tovarle/"_s);
}

void TForm1::N19Click() {
    // Does nothing until setAboutShower has been called.
    if (showAbout_) showAbout_();
}

}  // namespace tovarle
