/*
 * Shows one search result. The document at a path is fetched through cache_, which converts it
 * only when needed. A passage is built around an offset taken from the results grid. The passage,
 * with its matches in bold colour, goes on the first page, and the whole source with the passage
 * selected goes on the second. showResult fills text_, offsets_, passage_, fragment_ and spans_.
 * N9Click recolours the same fragment against the current word lists, and the page-change handler
 * uses revealSource_ to scroll to a selection made while the source page was hidden. Save, copy,
 * find, font and Ctrl+wheel zoom act on whichever page they concern. bindFragmentView connects the
 * main form's callbacks and menu items to the global Form2.
 */
#include "passage_search/ui/form2.h"

#include "common/find_replace.h"
#include "common/string_filter.h"
#include "common/word_forms.h"
#include "passage_search/engine/program_state.h"
#include "common/documents/ui/document_list.h"
#include "passage_search/ui/form6.h"
#include "passage_search/ui/forms.h"
#include "common/documents/ui/image_list.h"
#include "passage_search/ui/main_form.h"
#include "passage_search/ui/search_worker.h"
#include "platform/atomic_file.h"
#include "platform/text_encodings.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/find_dialog.h"
#include "platform/ui/grid_adapter.h"
#include "platform/ui/memo_adapter.h"
#include "platform/ui/message_boxes.h"

#include <QAction>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace marlowick {

QString fileNotFoundText() {
    return QStringLiteral("Файл не найден!");
}

QString selectTextFirstText() {
    return QStringLiteral("Сначала выделите текст!");
}

namespace {

// The filter has two entries, text files first and then all files. The chosen index is passed on
// to fragmentFileName.
const QString kSaveFilter = QStringLiteral("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*");

// The colours of required, desired and undesired matches.
const QColor kMatchColours[kMatchKinds] = {QColor(0, 0, 255), QColor(0, 170, 0), QColor(255, 0, 0)};

// A rich text control whose copies (Ctrl+C, drag) carry plain text only.
class FragmentEdit : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    // toRawText keeps U+2029 paragraph and U+2028 line separators, which are turned into '\n' so
    // pasted text has ordinary breaks. Only text is set, so the match colours never travel.
    QMimeData *createMimeDataFromSelection() const override {
        auto *data = new QMimeData;
        QString text = textCursor().selection().toRawText();
        text.replace(QChar(0x2029), u'\n').replace(QChar(0x2028), u'\n');
        data->setText(text);
        return data;
    }
};

// The three global word lists are read anew on each call, so a refresh uses whatever they hold
// now.
MatchFilters currentFilters() {
    return {WORDS_REQUIRE, WORDS_DESIRE, WORDS_UNDESIRE};
}

}  // namespace

TForm2::TForm2(QWidget *parent) : QMainWindow(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Результаты поиска"));
    resize(760, 520);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    RichEdit1 = new FragmentEdit;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The page is filled only by code, so no undo history is kept for it.
    RichEdit1->setUndoRedoEnabled(false);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont tahoma(QStringLiteral("Tahoma"));
    // If Tahoma is not installed, the style hint lets Qt fall back to some sans-serif font.
    tahoma.setStyleHint(QFont::SansSerif);
    RichEdit1->setFont(tahoma);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PageControl1->addTab(RichEdit1, QStringLiteral("Выделенный фрагмент"));
    // Page 0 is the fragment and page 1 the source. Every check of currentIndex() == 1 in this
    // file means "the source is showing".
    PageControl1->addTab(Memo1, QStringLiteral("Исходный текст"));
    // A page that was hidden when the passage came scrolls to it when shown.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (page != 1) return;
        Memo1->setFocus(Qt::OtherFocusReason);  // so the selection shows
        // The reveal is posted with a zero-delay timer, so it runs from the event loop after the
        // tab switch has been handled, and then only if revealSource_ was set.
        if (!revealSource_) return;
        revealSource_ = false;
        QTimer::singleShot(0, Memo1, [this] {
            const QTextCursor cursor = Memo1->textCursor();
            // Only while the user has not moved elsewhere meanwhile.
            if (cursor.selectionStart() == fragmentStart_ && cursor.selectionEnd() == fragmentEnd_) revealFragment();
        });
    });
    // Key events arrive at the controls themselves.
    for (QWidget *control : {static_cast<QWidget *>(RichEdit1), static_cast<QWidget *>(Memo1)}) {
        control->installEventFilter(this);
    }
    // Wheel events arrive at the viewports, which is why both the controls and their viewports are
    // filtered.
    RichEdit1->viewport()->installEventFilter(this);
    Memo1->viewport()->installEventFilter(this);

    BitBtn1 = new QPushButton(common::mainImage(12), QStringLiteral("Сохранить"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(common::mainImage(4), QStringLiteral("Копировать"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm2::BitBtn2Click);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    setCentralWidget(central);

    // Creates a menu action with its object name and, when keys are given, a shortcut that works
    // anywhere in this window.
    const auto item = [this](QMenu *menu, const char *name, const QString &caption, void (TForm2::*handler)(),
                             const QKeySequence &keys = {}) {
        QAction *action = menu->addAction(caption, this, handler);
        action->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty()) {
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        return action;
    };
    SaveItem = item(menuBar()->addMenu(QStringLiteral("Файл")), "N2", QStringLiteral("Сохранить"),
                    &TForm2::BitBtn1Click, QKeySequence(Qt::CTRL | Qt::Key_S));
    CopyItem = item(menuBar()->addMenu(QStringLiteral("Редактирование")), "N4", QStringLiteral("Копировать"),
                    &TForm2::BitBtn2Click, QKeySequence(Qt::CTRL | Qt::Key_C));
    FindItem = item(menuBar()->addMenu(QStringLiteral("Поиск")), "N7", QStringLiteral("Найти"), &TForm2::N7Click,
                    QKeySequence(Qt::CTRL | Qt::Key_F));
    FontItem = item(menuBar()->addMenu(QStringLiteral("Вид")), "N8", QStringLiteral("Шрифт"), &TForm2::N8Click,
                    QKeySequence(Qt::CTRL | Qt::Key_T));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N9 = item(PopupMenu1, "N9", QStringLiteral("Обновить"), &TForm2::N9Click);
    PopupMenu1->addSeparator();
    N11 = item(PopupMenu1, "N11", QStringLiteral("Сохранить всё"), &TForm2::N11Click);
    N12 = item(PopupMenu1, "N12", QStringLiteral("Сохранить выделенное"), &TForm2::N12Click);
    PopupMenu1->addSeparator();
    N14 = item(PopupMenu1, "N14", QStringLiteral("Копировать всё"), &TForm2::N14Click);
    N15 = item(PopupMenu1, "N15", QStringLiteral("Копировать выделенное"), &TForm2::N15Click);
    // Only the fragment page gets this menu; the source memo keeps its standard context menu.
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RichEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(RichEdit1->viewport()->mapToGlobal(pos)); });

    StatusBar1 = new QStatusBar(this);
    setStatusBar(StatusBar1);

    FindDialog1 = new platform::FindDialog(this);
    // Each "find next" from the dialog runs FindDialog1Find, which searches the page that is
    // showing.
    connect(FindDialog1, &platform::FindDialog::findNext, this, &TForm2::FindDialog1Find);
}

TForm2::~TForm2() {
    if (Form2 == this) Form2 = nullptr;
}

void TForm2::showResult(const QString &path, const QString &offsetCell, bool repair) {
    // An empty path, as from an empty grid cell, is ignored without a message.
    if (path.isEmpty()) return;
    if (!QFileInfo(path).isFile()) {
        platform::showMessage(fileNotFoundText(), this);
        return;
    }
    // The shared converter ConvX is used when it exists, otherwise this window's own.
    common::ConvertX &converter = ConvX ? *ConvX : ownConverter_;
    bool converted = false;
    // The reader reports the converter's message only when it produced no text. converted comes
    // back true when a fresh conversion took place, which is counted in conversions_ and forces
    // the word offsets to be rebuilt below.
    const DocumentCache::Conversion document = cache_.text(
        path, repair,
        [&converter](const QString &file) {
            DocumentCache::Conversion c;
            c.text = converter.Read(file);
            if (c.text.isEmpty()) c.error = converter.Message();
            return c;
        },
        common::delete_unnecessary_line_breaks, &converted);
    if (converted) ++conversions_;
    // On an error the message is shown, and text, passage and pages all stay as they were.
    if (!document.error.isEmpty()) {
        platform::showMessage(document.error, this);
        return;
    }

    // Offsets over the whole text are rebuilt only for new text, or when none exist yet; otherwise
    // a new passage in the same document reuses them.
    const bool newText = converted || !offsetsValid_;
    if (newText) {
        text_ = document.text;
        offsets_ = WordOffsets(text_);
        offsetsValid_ = true;
    }
    passage_ =
        buildPassage(text_, offsets_, offsetFromCell(offsetCell), BlockSize, wordForms, currentFilters(), words_);
    fragment_ = passage_.fragment;
    spans_ = passage_.spans;
    // From now on N9Click and hasFragment have a passage to act on.
    shown_ = true;

    // A large document is put into the page again only when it changed (or
    // was edited there).
    if (newText || Memo1->document()->isModified()) {
        platform::MemoAdapter(Memo1).setText(text_);
        // Clearing the flag lets the next call tell whether the user has typed into the source
        // page since.
        Memo1->document()->setModified(false);
    }
    // The selection is made after the source text is in place, because setting the text would lose
    // it.
    selectFragmentInSource();
    platform::MemoAdapter(RichEdit1).setText(fragment_);
    applyColours();
    // Focus goes to the source page only when it is showing, so that its selection is drawn.
    if (PageControl1->currentIndex() == 1) Memo1->setFocus(Qt::OtherFocusReason);

    if (Form6) {
        Form6->setMatches(passage_.matches);
        // Form6, when it exists, is given this passage's matches and then its N1Click is run.
        Form6->N1Click();
    }
    show();
    raise();
    // Called after show(), so frameGeometry() gives the window's real place on screen.
    placeFoundForms();
}

void TForm2::selectFragmentInSource() {
    const ControlPositions position(text_);
    // The passage bounds are offsets into text_; ControlPositions turns them into cursor positions
    // in the memo.
    fragmentStart_ = position(passage_.bounds.start);
    fragmentEnd_ = position(passage_.bounds.end);
    revealFragment();
    // When the source page is hidden the scrolling cannot be seen, so it is repeated the next time
    // that page is shown.
    revealSource_ = !Memo1->isVisible();
}

void TForm2::revealFragment() {
    // The end first, then the start (the caret), so the whole fragment shows
    // when it fits and its beginning when it does not.
    QTextCursor cursor(Memo1->document());
    cursor.setPosition(fragmentEnd_);
    Memo1->setTextCursor(cursor);
    Memo1->ensureCursorVisible();
    cursor.setPosition(fragmentStart_, QTextCursor::KeepAnchor);
    Memo1->setTextCursor(cursor);
    Memo1->ensureCursorVisible();
}

// Recolours the fragment already on screen against the current word lists, without building a new
// passage or reading the document again.
void TForm2::RichEdit2Click() {
    words_.Set(fragment_);
    // All words of the fragment, from 0 to wordCount, are reduced through wordForms before
    // matching.
    reduceWords(words_, wordForms, 0, words_.wordCount);
    spans_ = matchSpans(words_, currentFilters());
    applyColours();
}

void TForm2::applyColours() {
    QTextDocument *document = RichEdit1->document();
    QTextCursor cursor(document);
    // One edit block: first every format is reset, then each span is made bold in its colour.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.setCharFormat(QTextCharFormat());
    const ControlPositions position(fragment_);
    for (const MatchSpan &span : spans_) {
        cursor.setPosition(position(span.start));
        // Span offsets are in fragment_ and are converted in the same way as the source selection.
        cursor.setPosition(position(span.start + span.length), QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        format.setForeground(kMatchColours[span.kind]);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
    // Setting a fresh cursor at position 0 drops the last span's selection and shows the fragment
    // from the top.
    QTextCursor top(document);
    RichEdit1->setTextCursor(top);
}

void TForm2::placeFoundForms() {
    if (!Form6) return;
    if (!Form6->isVisible()) {
        // Beside this window: to its right when that fits on the screen,
        // otherwise to its left.
        const QRect frame = frameGeometry();
        // Without a screen the rectangle is invalid and the right-edge check is skipped. Example:
        // frame right 1199, Form6 400 wide, screen right 1439: 1600 > 1439, so with frame left
        // 440, x = max(0, 40) = 40.
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
        const int width = Form6->frameGeometry().width();
        int x = frame.right() + 1;
        if (screen.isValid() && x + width > screen.right()) x = std::max(screen.left(), frame.left() - width);
        Form6->move(x, frame.top());
    }
    Form6->show();
    Form6->raise();
}

void TForm2::N9Click() {
    // Before any passage has been shown there is nothing to refresh.
    if (!shown_) return;
    // Waits for the search worker for the same reason as showFragment, because the word forms are
    // shared with it.
    waitForSearchWorker();
    RichEdit2Click();
}

void TForm2::saveText(const QString &text) {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.filter = kSaveFilter;
    request.fileName = saveName_;
    request.withEncoding = true;
    request.encodingIndex = platform::Utf8;
    const platform::FileDialogResult result = platform::runFileDialog(this, request);
    if (!result.accepted) return;
    // The chosen name, adjusted for the filter used, becomes the default for the next save.
    saveName_ = fragmentFileName(result.fileName(), result.filterIndex);
    // fragmentFileBytes encodes in the encoding picked in the dialog, which offers UTF-8 first.
    if (!platform::writeFileAtomically(saveName_, fragmentFileBytes(text, result.encodingIndex)))
        platform::showMessage(common::cannotWriteText(saveName_), this);
}

void TForm2::copyText(const QString &text) {
    platform::clipboard().setText(text);
}

void TForm2::N11Click() {
    saveText(fragment_);
}

void TForm2::N12Click() {
    // Only a selection on the fragment page counts here; an empty one gives a message.
    const QString selected = platform::MemoAdapter(RichEdit1).selectedText();
    if (selected.isEmpty()) {
        platform::showMessage(selectTextFirstText(), this);
        return;
    }
    saveText(selected);
}

void TForm2::N14Click() {
    copyText(fragment_);
}

void TForm2::N15Click() {
    const QString selected = platform::MemoAdapter(RichEdit1).selectedText();
    if (selected.isEmpty()) {
        platform::showMessage(selectTextFirstText(), this);
        return;
    }
    copyText(selected);
}

void TForm2::BitBtn1Click() {
    N11Click();
}

void TForm2::BitBtn2Click() {
    // On the fragment page this copies the fragment's selection; on the source page it copies the
    // memo's. Neither copies everything when nothing is selected.
    if (PageControl1->currentIndex() == 0) {
        N15Click();
        return;
    }
    const QString selected = platform::MemoAdapter(Memo1).selectedText();
    if (selected.isEmpty()) {
        platform::showMessage(selectTextFirstText(), this);
        return;
    }
    copyText(selected);
}

void TForm2::N7Click() {
    FindDialog1->showDialog();
}

void TForm2::FindDialog1Find() {
    if (PageControl1->currentIndex() == 1) {
        platform::MemoAdapter memo(Memo1);
        platform::findInMemo(memo, FindDialog1->options(), common::FindPos);
    } else {
        platform::MemoAdapter memo(RichEdit1);
        platform::findInMemo(memo, FindDialog1->options(), common::FindPos);
    }
}

void TForm2::N8Click() {
    bool ok = false;
    // Only the source page's font changes here; wheel zoom changes both pages.
    const QFont chosen = QFontDialog::getFont(&ok, Memo1->font(), this);
    if (ok) Memo1->setFont(chosen);
}

// Returns the point size after any step. Integer division truncates toward zero, so a rest of −250
// gives −2 steps with −10 left over. Positive steps shrink the text and negative ones enlarge it,
// clamped to 6..48 points. Example: three deltas of 40 add up to 120, so the size drops by 1.
int TForm2::zoomByWheel(int delta) {
    // Touchpads send small deltas: they add up to whole steps of 120, and a
    // turn the other way starts afresh.
    if ((delta < 0) != (wheelRest_ < 0)) wheelRest_ = 0;
    wheelRest_ += delta;
    const int steps = wheelRest_ / 120;
    wheelRest_ -= steps * 120;
    QFont font = Memo1->font();
    if (steps == 0) return font.pointSize();
    const int size = std::clamp(font.pointSize() - steps, 6, 48);
    font.setPointSize(size);
    Memo1->setFont(font);
    QFont fragmentFont = RichEdit1->font();
    fragmentFont.setPointSize(size);
    RichEdit1->setFont(fragmentFont);
    return size;
}

bool TForm2::eventFilter(QObject *watched, QEvent *event) {
    // Ctrl+wheel over either page zooms and is consumed, while a plain wheel scrolls as usual.
    const bool viewport = watched == RichEdit1->viewport() || watched == Memo1->viewport();
    if (viewport && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            zoomByWheel(wheel->angleDelta().y());
            return true;
        }
    }
    const bool control = watched == RichEdit1 || watched == Memo1;
    // Ignoring the shortcut override keeps the control from claiming Ctrl+C, so the window's
    // "Копировать" shortcut fires. A key press that still arrives runs the same copy here, and in
    // both cases the control's own copy is stopped.
    if (control && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy)) {
            // The window's "Копировать" (plain text, with its message) takes
            // Ctrl+C instead of the control.
            if (event->type() == QEvent::ShortcutOverride) {
                event->ignore();
            } else {
                BitBtn2Click();
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Grid column 1 is passed as the path and column 3 as the offset cell of the current row. The
// delete-unnecessary-line-breaks setting is passed as the repair flag.
void bindFragmentView(TForm1 &main) {
    main.showFragment = [&main] {
        // The engine objects belong to a search that is still running.
        waitForSearchWorker();
        if (!Form2) return;
        const platform::GridAdapter &grid = main.resultsGrid();
        const int row = grid.currentRow();
        Form2->showResult(grid.cell(1, row), grid.cell(3, row), main.deleteUnnecessaryLineBreaks());
    };
    main.fragmentVisible = [] { return Form2 && Form2->isVisible(); };
    // The main form's save and copy items act only once a passage has been shown, and always on
    // the whole fragment.
    QObject::connect(main.SaveFragmentItem, &QAction::triggered, &main, [] {
        if (Form2 && Form2->hasFragment()) Form2->N11Click();
    });
    QObject::connect(main.CopyFragmentItem, &QAction::triggered, &main, [] {
        if (Form2 && Form2->hasFragment()) Form2->N14Click();
    });
    // The items become usable only once this binding is in place.
    main.SaveFragmentItem->setEnabled(true);
    main.CopyFragmentItem->setEnabled(true);
}

}  // namespace marlowick
