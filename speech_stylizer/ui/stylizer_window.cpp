/*
 * Builds and drives StylizerWindow, the window main() shows. The constructor installs the memo,
 * builds the menus and then three toolbars that reuse the menu actions, adds status panels and
 * centres the window. What commands keep between calls lives in the StylizerState given to the
 * constructor: the random source, the folder of the help file and the remembered open and save
 * files. Text commands edit the selection through rewriteSelection or insertExclamation. File
 * commands update the state only after success, and writeTo asks platform::confirmTextSave before
 * every write, passing whether the target is a file opened with unreadable bytes.
 */
#include "speech_stylizer/ui/stylizer_window.h"

#include "common/site_host.h"
#include "platform/paths.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/shell.h"
#include "platform/ui/text_file_questions.h"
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

// Default font chooser: a cancelled QFontDialog leaves ok false and gives nullopt, so chooseFont
// changes nothing.
std::optional<QFont> chooseFontWithDialog(QWidget *parent, const QFont &current) {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, current, parent);
    if (!ok) return std::nullopt;
    return font;
}

}  // namespace

// memo_ wraps textEditor_, so textEditor_ has to be declared before memo_ in the class to be built
// first. Unlike TForm1 this seeds no random source; the one in the state is used.
StylizerWindow::StylizerWindow(StylizerState &state, QWidget *parent)
    : QMainWindow(parent),
      textEditor_(new QPlainTextEdit(this)),
      memo_(textEditor_),
      state_(state),
      fontChooser_(chooseFontWithDialog) {
    setWindowTitle(u"Tovarle"_s);
    // Tahoma where it is installed; elsewhere a condensed face of about its
    // width, so the menus and the button captions fit the window as designed.
    QFont windowFont;
    windowFont.setFamilies({u"Tahoma"_s, u"DejaVu Sans Condensed"_s, u"Nimbus Sans Narrow"_s});
    windowFont.setPointSize(8);
    // Child widgets inherit this font; the editor, the menu bar and the toolbar buttons also copy
    // font() explicitly, and chooseFont later changes only the editor's.
    setFont(windowFont);
    setContextMenuPolicy(Qt::NoContextMenu);  // no menu to hide the toolbars

    textEditor_->setObjectName(u"textEditor"_s);
    textEditor_->setFont(font());
    textEditor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textEditor_->document()->setDocumentMargin(3);
    setCentralWidget(textEditor_);

    // Menus first: addButtonBar fetches every button's action from commands_, which only
    // buildMenus fills.
    buildMenus();
    buildToolBars();

    statusBar()->setObjectName(u"statusBar"_s);
    for (int width : {200, 200, 200, 50}) {
        auto *panel = new QLabel(statusBar());
        panel->setFixedWidth(width);
        panel->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(panel);
    }

    // kClientSize leaves out the menu bar; with a 22-pixel menu bar the window becomes 783 by 488.
    const int menuHeight = menuBar()->sizeHint().height();
    resize(kClientSize.width(), kClientSize.height() + menuHeight);
    // Without a primary screen the window keeps the position the system gives it; otherwise its
    // centre goes to the centre of the free screen area.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    textEditor_->setFocus();
}

StylizerWindow::~StylizerWindow() = default;

// The state owns the source, so the new one serves every later stutter, drunk and exclamation
// command; the old one is destroyed.
void StylizerWindow::setRandomSource(std::unique_ptr<common::RandomSource> random) { state_.random = std::move(random); }

// The action fires handler on this window and is filed under its caption; a repeated caption would
// overwrite the entry, leaving addButtonBar with the later action only.
QAction *StylizerWindow::addCommand(QMenu *menu, const QString &caption, const QKeySequence &shortcut,
                            void (StylizerWindow::*handler)()) {
    auto *action = menu->addAction(caption);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, handler);
    commands_.insert(caption, action);
    return action;
}

void StylizerWindow::buildMenus() {
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"menuBar"_s);
    bar->setFont(font());

    QMenu *file = bar->addMenu(u"Файл"_s);
    // File, edit, settings and help items get drawn glyphs; speech commands get their bubble icons
    // from addButtonBar.
    addCommand(file, u"Новый"_s, QKeySequence(u"Ctrl+N"_s), &StylizerWindow::newText)->setIcon(menuGlyph(MenuGlyph::New));
    file->addSeparator();
    addCommand(file, u"Открыть"_s, QKeySequence(u"Ctrl+O"_s), &StylizerWindow::openText)->setIcon(menuGlyph(MenuGlyph::Open));
    file->addSeparator();
    addCommand(file, u"Сохранить"_s, QKeySequence(u"Ctrl+S"_s), &StylizerWindow::saveText)->setIcon(menuGlyph(MenuGlyph::Save));
    addCommand(file, u"Сохранить как"_s, {}, &StylizerWindow::saveTextAs)->setIcon(menuGlyph(MenuGlyph::SaveAs));
    file->addSeparator();
    addCommand(file, u"Выход"_s, {}, &StylizerWindow::exitProgram)->setIcon(menuGlyph(MenuGlyph::Exit));

    QMenu *edit = bar->addMenu(u"Редактирование"_s);
    addCommand(edit, u"Копировать текст в буфер обмена"_s, {}, &StylizerWindow::copyText)
        ->setIcon(menuGlyph(MenuGlyph::Copy));
    edit->addSeparator();
    addCommand(edit, u"Вставить текст из буфера обмена"_s, {}, &StylizerWindow::pasteText)
        ->setIcon(menuGlyph(MenuGlyph::Paste));

    QMenu *defects = bar->addMenu(u"Нарушения речи"_s);
    // Defects take F2 to F6, accents Ctrl+F2 to Ctrl+F8, exclamations Shift+F2 to Shift+F9 and the
    // extra commands Shift+Ctrl+F2 to Shift+Ctrl+F5; the extra commands have no toolbar button.
    addCommand(defects, u"Картавый"_s, QKeySequence(u"F2"_s), &StylizerWindow::applyBurr);
    addCommand(defects, u"Шепелявый"_s, QKeySequence(u"F3"_s), &StylizerWindow::applyLisp);
    addCommand(defects, u"Заика"_s, QKeySequence(u"F4"_s), &StylizerWindow::applyStutter);
    addCommand(defects, u"Ребёнок"_s, QKeySequence(u"F5"_s), &StylizerWindow::applyChildSpeech);
    addCommand(defects, u"Пьяный"_s, QKeySequence(u"F6"_s), &StylizerWindow::applyDrunkSpeech);

    QMenu *accents = bar->addMenu(u"Национальные особенности"_s);
    addCommand(accents, u"Азиат"_s, QKeySequence(u"Ctrl+F2"_s), &StylizerWindow::applyAsianAccent);
    addCommand(accents, u"Американец"_s, QKeySequence(u"Ctrl+F3"_s), &StylizerWindow::applyAmericanAccent);
    addCommand(accents, u"Африканец"_s, QKeySequence(u"Ctrl+F4"_s), &StylizerWindow::applyAfricanAccent);
    addCommand(accents, u"Европеец"_s, QKeySequence(u"Ctrl+F5"_s), &StylizerWindow::applyEuropeanAccent);
    addCommand(accents, u"Кавказец"_s, QKeySequence(u"Ctrl+F6"_s), &StylizerWindow::applyCaucasianAccent);
    addCommand(accents, u"Русский"_s, QKeySequence(u"Ctrl+F7"_s), &StylizerWindow::applyRussianAccent);
    addCommand(accents, u"Украинец"_s, QKeySequence(u"Ctrl+F8"_s), &StylizerWindow::applyUkrainianAccent);

    QMenu *exclamations = bar->addMenu(u"Добавить восклицания"_s);
    addCommand(exclamations, u"Комплимент"_s, QKeySequence(u"Shift+F2"_s), &StylizerWindow::addCompliment);
    // Надежда has Shift+F4 and Благодарность Shift+F3, so the keys here do not follow the menu
    // order.
    addCommand(exclamations, u"Надежда"_s, QKeySequence(u"Shift+F4"_s), &StylizerWindow::addHope);
    addCommand(exclamations, u"Благодарность"_s, QKeySequence(u"Shift+F3"_s), &StylizerWindow::addGratitude);
    addCommand(exclamations, u"Удивление"_s, QKeySequence(u"Shift+F5"_s), &StylizerWindow::addSurprise);
    exclamations->addSeparator();
    addCommand(exclamations, u"Досада"_s, QKeySequence(u"Shift+F6"_s), &StylizerWindow::addAnnoyance);
    addCommand(exclamations, u"Страх"_s, QKeySequence(u"Shift+F7"_s), &StylizerWindow::addFear);
    addCommand(exclamations, u"Недовольство"_s, QKeySequence(u"Shift+F8"_s), &StylizerWindow::addDiscontent);
    addCommand(exclamations, u"Брань"_s, QKeySequence(u"Shift+F9"_s), &StylizerWindow::addCurse);

    QMenu *extra = bar->addMenu(u"Дополнительно"_s);
    addCommand(extra, u"По буквам"_s, QKeySequence(u"Shift+Ctrl+F2"_s), &StylizerWindow::spellOutLetters);
    addCommand(extra, u"По цифрам"_s, QKeySequence(u"Shift+Ctrl+F3"_s), &StylizerWindow::sayDigitsInWords);
    addCommand(extra, u"По слогам"_s, QKeySequence(u"Shift+Ctrl+F4"_s), &StylizerWindow::splitIntoSyllables);
    addCommand(extra, u"Числа в слова"_s, QKeySequence(u"Shift+Ctrl+F5"_s), &StylizerWindow::writeNumbersInWords);

    QMenu *settings = bar->addMenu(u"Настройки"_s);
    addCommand(settings, u"Шрифт"_s, {}, &StylizerWindow::chooseFont)->setIcon(menuGlyph(MenuGlyph::Font));

    QMenu *help = bar->addMenu(u"Помощь"_s);
    addCommand(help, u"Справка"_s, QKeySequence(u"F1"_s), &StylizerWindow::openHelp)->setIcon(menuGlyph(MenuGlyph::Help));
    help->addSeparator();
    addCommand(help, u"Сетевая справка (обновляется)"_s, QKeySequence(u"Shift+F1"_s), &StylizerWindow::openOnlineHelp)
        ->setIcon(menuGlyph(MenuGlyph::OnlineHelp));
    help->addSeparator();
    addCommand(help, u"О программе"_s, QKeySequence(u"Ctrl+F1"_s), &StylizerWindow::showAbout)
        ->setIcon(menuGlyph(MenuGlyph::About));
}

// The bar is fixed in place, 72 pixels high for a 48-pixel icon with its caption below. A pair
// with an empty caption adds an 8-pixel spacer that neither takes an action nor shifts the hue.
QToolBar *StylizerWindow::addButtonBar(const QString &name, const QSize &buttonSize, const QColor &colour,
                               const QList<std::pair<QString, QString>> &buttons) {
    auto *bar = new QToolBar(name, this);
    bar->setObjectName(name);
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(72);
    bar->setIconSize(QSize(48, 48));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Each button's hue is 6 degrees past the previous one, wrapped at 360: the seven accent
    // buttons span offsets 0 to 36.
    int hue = 0;
    for (const auto &[caption, sample] : buttons) {
        if (caption.isEmpty()) {
            auto *gap = new QWidget(bar);
            gap->setFixedWidth(8);
            bar->addWidget(gap);
            continue;
        }
        // Reuses the menu's action, so button, menu item and shortcut trigger the same slot; the
        // caption must match addCommand's exactly.
        QAction *action = commands_.value(caption);
        Q_ASSERT(action);
        // Neighbouring buttons get slightly different shades of the bar's colour.
        action->setIcon(bubblePicture(sample, QColor::fromHsv((colour.hsvHue() + hue) % 360, colour.hsvSaturation(),
                                                              colour.value())));
        // The bubble shows on the toolbar only; the menu item stays text-only.
        action->setIconVisibleInMenu(false);
        hue += 6;
        bar->addAction(action);
        // A fixed size gives each button of a bar the same width whatever its caption.
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action))) {
            button->setFixedSize(buttonSize);
            button->setFont(font());
        }
    }
    // The addToolBarBreak calls between the three bars put each on its own row at the top.
    addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

void StylizerWindow::buildToolBars() {
    accentBar_ = addButtonBar(u"accentBar"_s, QSize(68, 68), QColor(0x8c, 0xa6, 0xe6),
                            {{u"Азиат"_s, u"Аз"_s},
                             {u"Американец"_s, u"Ам"_s},
                             {u"Африканец"_s, u"Аф"_s},
                             {u"Европеец"_s, u"Ев"_s},
                             {u"Кавказец"_s, u"Кв"_s},
                             {u"Русский"_s, u"Ру"_s},
                             {u"Украинец"_s, u"Ук"_s}});
    addToolBarBreak();
    defectBar_ = addButtonBar(u"defectBar"_s, QSize(67, 68), QColor(0xf0, 0xb0, 0x6c),
                            {{u"Картавый"_s, u"ыба"_s},
                             {u"Шепелявый"_s, u"жуб"_s},
                             {u"Пьяный"_s, u"ик!"_s},
                             {u"Заика"_s, u"мо-мо"_s},
                             {u"Ребёнок"_s, u"лыба"_s}});
    addToolBarBreak();
    exclamationBar_ = addButtonBar(u"exclamationBar"_s, QSize(84, 68), QColor(0xb4, 0x9c, 0xe8),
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

void StylizerWindow::replaceSelectionInOneStep(const QString &text) {
    // The edit block makes whatever memo_.replaceSelection does to the document a single undo
    // step.
    QTextCursor block(textEditor_->document());
    block.beginEditBlock();
    memo_.replaceSelection(text);
    block.endEditBlock();
}

void StylizerWindow::rewriteSelection(const std::function<QString(const QString &)> &rewrite, bool selectResult) {
    const QString selected = memo_.selectedText();
    if (selected.isEmpty()) return;
    // Reading start before replacing matters, since afterwards the selection is gone; a
    // 3-character selection at 0 rewritten into 5 characters ends as select(0, 5).
    const int start = memo_.selectionStart();
    const QString result = rewrite(selected);
    replaceSelectionInOneStep(result);
    if (selectResult) memo_.select(start, int(result.size()));
}

// Runs even with nothing selected; the phrase replaces any selection rather than keeping it, and
// ends up selected from the old start.
void StylizerWindow::insertExclamation(Mood mood) {
    const QString phrase = randomExclamation(mood, *state_.random);
    const int start = memo_.selectionStart();
    replaceSelectionInOneStep(phrase);
    memo_.select(start, int(phrase.size()));
}

void StylizerWindow::applyBurr() { rewriteSelection(burrSpeech); }
void StylizerWindow::applyLisp() { rewriteSelection(lispSpeech); }
// Rules that need randomness get state_.random through a lambda that reads it at call time, so a
// source swapped in by setRandomSource takes effect.
void StylizerWindow::applyStutter() {
    rewriteSelection([this](const QString &text) { return stutteredSpeech(text, *state_.random); });
}
void StylizerWindow::applyChildSpeech() { rewriteSelection(childSpeech); }
void StylizerWindow::applyDrunkSpeech() {
    rewriteSelection([this](const QString &text) { return drunkSpeech(text, *state_.random); });
}
void StylizerWindow::applyAsianAccent() { rewriteSelection(asianAccent); }
void StylizerWindow::applyAmericanAccent() { rewriteSelection(americanAccent); }
void StylizerWindow::applyAfricanAccent() { rewriteSelection(africanAccent); }
void StylizerWindow::applyEuropeanAccent() { rewriteSelection(europeanAccent); }
void StylizerWindow::applyCaucasianAccent() { rewriteSelection(caucasianAccent); }
void StylizerWindow::applyRussianAccent() { rewriteSelection(russianAccent); }
void StylizerWindow::applyUkrainianAccent() { rewriteSelection(ukrainianAccent); }

void StylizerWindow::addCompliment() { insertExclamation(Mood::Compliment); }
void StylizerWindow::addGratitude() { insertExclamation(Mood::Gratitude); }
void StylizerWindow::addHope() { insertExclamation(Mood::Hope); }
void StylizerWindow::addSurprise() { insertExclamation(Mood::Surprise); }
void StylizerWindow::addAnnoyance() { insertExclamation(Mood::Annoyance); }
void StylizerWindow::addFear() { insertExclamation(Mood::Fear); }
void StylizerWindow::addDiscontent() { insertExclamation(Mood::Discontent); }
void StylizerWindow::addCurse() { insertExclamation(Mood::Curse); }

void StylizerWindow::spellOutLetters() { rewriteSelection(spellLetters); }
void StylizerWindow::sayDigitsInWords() { rewriteSelection(sayDigits); }
void StylizerWindow::splitIntoSyllables() { rewriteSelection(hyphenateSyllables); }
// Only this command passes false, leaving the result unselected.
void StylizerWindow::writeNumbersInWords() { rewriteSelection(numbersToWords, false); }

void StylizerWindow::copyText() {
    QString text = memo_.selectedText();
    if (text.isEmpty()) text = memo_.text();
    // With no selection the whole memo is copied; the adapter's CR LF breaks become LF before
    // reaching the clipboard.
    platform::clipboard().setText(QString(text).replace(u"\r\n"_s, u"\n"_s));
}

void StylizerWindow::pasteText() {
    const QString text = platform::clipboard().text();
    // An empty clipboard leaves the memo and the undo history untouched.
    if (text.isEmpty()) return;
    replaceSelectionInOneStep(text);
}

// ---- files ----

void StylizerWindow::newText() {
    // The remembered save file is kept, so the dialog Сохранить now opens starts from its name and
    // encoding; saveFileUnreadable is left as it was and only matters if that same file is chosen
    // again.
    memo_.clear();
    state_.saveFileChosen = false;
}

void StylizerWindow::openText() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.caption = u"Открыть"_s;
    request.fileName = state_.openFile.name;
    request.withEncoding = true;
    request.encodingIndex = state_.openFile.encoding;
    const platform::FileDialogResult answer = platform::runFileDialog(this, request);
    if (!answer.accepted || answer.fileName().isEmpty()) return;

    const DialogFile chosen{answer.fileName(), answer.encodingIndex};
    QString text, error;
    // loadTextDocument clears this when some bytes are not text in the chosen encoding; the text
    // still loads and the open goes on.
    bool wholeText = true;
    // On failure the memo, the title and all remembered files stay as they were.
    if (!loadTextDocument(chosen.name, chosen.encoding, &text, &error, &wholeText)) {
        platform::showError(u"Не удалось открыть файл \"%1\".\n%2"_s.arg(chosen.name, error), this);
        return;
    }
    memo_.setText(text);
    setWindowTitle(u"Tovarle - "_s + chosen.name);
    state_.openFile = chosen;
    // Both dialogs now start from this file, and Сохранить writes back to it in the same encoding
    // without asking for a name.
    state_.saveFile = chosen;
    state_.saveFileChosen = true;
    state_.saveFileUnreadable = !wholeText;
    // The warning comes after the text is shown, and the flag makes a later write over this file
    // ask first.
    if (!wholeText) platform::warnUnreadableText(this, chosen.name, chosen.encoding);
}

bool StylizerWindow::writeTo(const DialogFile &file) {
    // True only when the target is the file opened with unreadable bytes: after opening such a
    // file a.txt, Сохранить back to a.txt passes true, while Сохранить как to b.txt passes false.
    const bool overUnreadable = state_.saveFileUnreadable && platform::isSameFile(file.name, state_.saveFile.name);
    // A refusal returns false before anything is written, so saveTextAs keeps its earlier target.
    if (!platform::confirmTextSave(this, file.name, memo_.text(), file.encoding, overUnreadable)) return false;
    QString error;
    if (saveTextDocument(file.name, memo_.lines(), file.encoding, &error)) {
        // The file now holds only the memo's text, so there are no unreadable bytes left to guard.
        state_.saveFileUnreadable = false;
        return true;
    }
    platform::showError(u"Не удалось сохранить файл \"%1\".\n%2"_s.arg(file.name, error), this);
    return false;
}

void StylizerWindow::saveText() {
    // Writes at once only when a file was chosen since the last Новый, has a name and still exists
    // on disk; otherwise the Сохранить как dialog opens. writeTo's result needs no handling, as
    // the target is already remembered.
    if (state_.saveFileChosen && !state_.saveFile.name.isEmpty() && QFileInfo::exists(state_.saveFile.name)) {
        writeTo(state_.saveFile);
        return;
    }
    saveTextAs();
}

// The state changes only after writeTo succeeds; openFile is left alone, so Открыть keeps starting
// from the last opened file.
void StylizerWindow::saveTextAs() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.caption = u"Сохранить как"_s;
    request.fileName = state_.saveFile.name;
    request.withEncoding = true;
    request.encodingIndex = state_.saveFile.encoding;
    const platform::FileDialogResult answer = platform::runFileDialog(this, request);
    if (!answer.accepted || answer.fileName().isEmpty()) return;

    const DialogFile chosen{answer.fileName(), answer.encodingIndex};
    if (!writeTo(chosen)) return;
    state_.saveFile = chosen;
    state_.saveFileChosen = true;
}

void StylizerWindow::exitProgram() { QCoreApplication::quit(); }

// ---- settings and help ----

void StylizerWindow::chooseFont() {
    if (const std::optional<QFont> font = fontChooser_(this, textEditor_->font())) textEditor_->setFont(*font);
}

// The help file is looked for in the program folder kept in the state.
void StylizerWindow::openHelp() { platform::openLocalPath(platform::joinPath(state_.curPath, u"Tovarle.chm"_s)); }

void StylizerWindow::openOnlineHelp() {
    // An empty site host means there is no online help address, and nothing opens.
    const QString host = common::siteHost();
    if (host.isEmpty()) return;
    platform::openWebAddress(host + u"/products/hethercombe/help/tovarle/"_s);
}

// Does nothing until setAboutShower has been called.
void StylizerWindow::showAbout() {
    if (showAbout_) showAbout_();
}

}  // namespace tovarle
