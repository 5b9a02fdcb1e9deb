/*
 * Shows one search result's passage in its own window. showResult gets the document's text through
 * cache_ and builds the passage of the session's blockSize words from the result's offset. It puts
 * the fragment into a read-only rich text page with the matches bold and coloured, and the whole
 * text into a plain text page with the fragment selected. Offsets are kept in terms of the strings
 * and mapped to control positions with ControlPositions, because the controls count a line break
 * as one character. The text, its word offsets and the last spans stay between calls, so
 * refreshColours can recolour the same fragment after the lists change. Save, copy, find and
 * Ctrl+wheel zoom act on the shown page, and bindFragmentView hooks the window into the main
 * window's results grid and menu items.
 */
#include "passage_search/ui/fragment_window.h"

#include "common/find_replace.h"
#include "common/string_filter.h"
#include "common/word_forms.h"
#include "passage_search/engine/program_state.h"
#include "passage_search/engine/search_session.h"
#include "common/documents/ui/document_list.h"
#include "passage_search/ui/found_forms_window.h"
#include "common/documents/ui/image_list.h"
#include "passage_search/ui/main_window.h"
#include "passage_search/ui/search_worker.h"
#include "platform/atomic_file.h"
#include "platform/text_encodings.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/find_dialog.h"
#include "platform/ui/grid_adapter.h"
#include "platform/ui/memo_adapter.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/text_file_questions.h"

#include <QAction>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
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

// Caption and pattern pairs are separated by '|'. The filter index that the dialog returns picks a
// pair and goes to fragmentFileName in saveText.
const QString kSaveFilter = QStringLiteral("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*");

// The colours of required, desired and undesired matches.
const QColor kMatchColours[kMatchKinds] = {QColor(0, 0, 255), QColor(0, 170, 0), QColor(255, 0, 0)};

// A rich text control whose copies (Ctrl+C, drag) carry plain text only.
class FragmentEdit : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    // Only plain text goes into the MIME data, so a paste elsewhere carries none of the bold or
    // colours. Qt takes ownership of the returned object.
    QMimeData *createMimeDataFromSelection() const override {
        auto *data = new QMimeData;
        QString text = textCursor().selection().toRawText();
        // toRawText leaves Qt's paragraph separator U+2029 and line separator U+2028 where breaks
        // were. Both become '\n', so the copied text has ordinary line breaks.
        text.replace(QChar(0x2029), u'\n').replace(QChar(0x2028), u'\n');
        data->setText(text);
        return data;
    }
};

// The filters hold the addresses of the session's lists, not copies, so each colouring uses the
// lists as they are at that moment.
MatchFilters currentFilters(SearchSession &session) {
    return {&session.required, &session.desired, &session.undesired};
}

}  // namespace

// Builds both pages, the buttons, the menus, the fragment page's context menu and the find dialog.
// Nothing is loaded until showResult.
FragmentWindow::FragmentWindow(SearchSession &session, FoundFormsWindow *foundForms, QWidget *parent)
    : QMainWindow(parent, Qt::Window), session_(session), foundForms_(foundForms) {
    setObjectName(QStringLiteral("FragmentWindow"));
    setWindowTitle(QStringLiteral("Результаты поиска"));
    resize(760, 520);

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    fragmentView = new FragmentEdit;
    fragmentView->setObjectName(QStringLiteral("fragmentView"));
    fragmentView->setReadOnly(true);
    fragmentView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The fragment's text and formats are set only from code, so undo would just record the
    // recolouring steps.
    fragmentView->setUndoRedoEnabled(false);
    fragmentView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setStyleHint(QFont::SansSerif);
    fragmentView->setFont(tahoma);
    sourceView = new QPlainTextEdit;
    sourceView->setObjectName(QStringLiteral("sourceView"));
    sourceView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pages->addTab(fragmentView, QStringLiteral("Выделенный фрагмент"));
    pages->addTab(sourceView, QStringLiteral("Исходный текст"));
    // A page that was hidden when the passage came scrolls to it when shown.
    connect(pages, &QTabWidget::currentChanged, this, [this](int page) {
        // Index 1 is the source page, and only it needs this handling.
        if (page != 1) return;
        sourceView->setFocus(Qt::OtherFocusReason);  // so the selection shows
        // revealSource_ is set by selectFragmentInSource when the page was hidden. Clearing it
        // first makes the scroll happen only once per shown passage.
        if (!revealSource_) return;
        revealSource_ = false;
        // Deferred to the event loop so the scroll runs after the tab switch is handled and the
        // page is shown. With sourceView as context, the call is dropped if that control is gone.
        QTimer::singleShot(0, sourceView, [this] {
            const QTextCursor cursor = sourceView->textCursor();
            // Only while the user has not moved elsewhere meanwhile.
            if (cursor.selectionStart() == fragmentStart_ && cursor.selectionEnd() == fragmentEnd_) revealFragment();
        });
    });
    // The controls are watched for Ctrl+C and their viewports for wheel events, which a scroll
    // area gets on its viewport. eventFilter tells them apart by the watched object.
    for (QWidget *control : {static_cast<QWidget *>(fragmentView), static_cast<QWidget *>(sourceView)}) {
        control->installEventFilter(this);
    }
    fragmentView->viewport()->installEventFilter(this);
    sourceView->viewport()->installEventFilter(this);

    saveButton = new QPushButton(common::mainImage(12), QStringLiteral("Сохранить"));
    saveButton->setObjectName(QStringLiteral("saveButton"));
    copyButton = new QPushButton(common::mainImage(4), QStringLiteral("Копировать"));
    copyButton->setObjectName(QStringLiteral("copyButton"));
    connect(saveButton, &QPushButton::clicked, this, &FragmentWindow::save);
    connect(copyButton, &QPushButton::clicked, this, &FragmentWindow::copyFromShownPage);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(saveButton);
    buttons->addWidget(copyButton);
    buttons->addStretch();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);
    setCentralWidget(central);

    // Makes a menu action bound to a member slot. A given shortcut gets WindowShortcut context, so
    // it fires only while this window is active and does not clash with the same keys in the main
    // window.
    const auto item = [this](QMenu *menu, const char *name, const QString &caption, void (FragmentWindow::*handler)(),
                             const QKeySequence &keys = {}) {
        QAction *action = menu->addAction(caption, this, handler);
        action->setObjectName(QString::fromLatin1(name));
        if (!keys.isEmpty()) {
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        return action;
    };
    SaveItem = item(menuBar()->addMenu(QStringLiteral("Файл")), "saveItem", QStringLiteral("Сохранить"),
                    &FragmentWindow::save, QKeySequence(Qt::CTRL | Qt::Key_S));
    CopyItem = item(menuBar()->addMenu(QStringLiteral("Редактирование")), "copyItem", QStringLiteral("Копировать"),
                    &FragmentWindow::copyFromShownPage, QKeySequence(Qt::CTRL | Qt::Key_C));
    FindItem = item(menuBar()->addMenu(QStringLiteral("Поиск")), "findItem", QStringLiteral("Найти"), &FragmentWindow::showFindDialog,
                    QKeySequence(Qt::CTRL | Qt::Key_F));
    FontItem = item(menuBar()->addMenu(QStringLiteral("Вид")), "fontItem", QStringLiteral("Шрифт"), &FragmentWindow::chooseFont,
                    QKeySequence(Qt::CTRL | Qt::Key_T));

    // The fragment page's own right-click menu, which replaces the standard one of QTextEdit.
    fragmentMenu = new QMenu(this);
    fragmentMenu->setObjectName(QStringLiteral("fragmentMenu"));
    refreshItem = item(fragmentMenu, "refreshItem", QStringLiteral("Обновить"), &FragmentWindow::refreshColours);
    fragmentMenu->addSeparator();
    saveAllItem = item(fragmentMenu, "saveAllItem", QStringLiteral("Сохранить всё"), &FragmentWindow::saveAll);
    saveSelectionItem = item(fragmentMenu, "saveSelectionItem", QStringLiteral("Сохранить выделенное"), &FragmentWindow::saveSelection);
    fragmentMenu->addSeparator();
    copyAllItem = item(fragmentMenu, "copyAllItem", QStringLiteral("Копировать всё"), &FragmentWindow::copyAll);
    copySelectionItem = item(fragmentMenu, "copySelectionItem", QStringLiteral("Копировать выделенное"), &FragmentWindow::copySelection);
    fragmentView->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the request position is in viewport coordinates, hence the mapping through
    // the viewport.
    connect(fragmentView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { fragmentMenu->popup(fragmentView->viewport()->mapToGlobal(pos)); });

    statusLine = new QStatusBar(this);
    setStatusBar(statusLine);

    // One dialog serves both pages, and findNext searches whichever page is shown.
    findDialog = new platform::FindDialog(this);
    connect(findDialog, &platform::FindDialog::findNext, this, &FragmentWindow::findNext);
}

FragmentWindow::~FragmentWindow() = default;

// The path is checked before converting, so a missing file gets its own message. repair and
// common::joinWrappedLines are passed through to cache_, which sets converted when it ran the
// converting lambda.
void FragmentWindow::showResult(const QString &path, const QString &offsetCell, bool repair) {
    if (path.isEmpty()) return;
    if (!QFileInfo(path).isFile()) {
        platform::showMessage(fileNotFoundText(), this);
        return;
    }
    common::ConvertX &converter = session_.converter;
    bool converted = false;
    const DocumentCache::Conversion document = cache_.text(
        path, repair,
        [&converter](const QString &file) {
            DocumentCache::Conversion c;
            c.text = converter.read(file);
            // An empty read counts as a failure, and the converter's message becomes the error. A
            // conversion that gives no text is therefore reported, not shown as an empty page.
            if (c.text.isEmpty()) c.error = converter.message();
            return c;
        },
        common::joinWrappedLines, &converted);
    // Only real conversions are counted, not cache hits; conversions() reports this count.
    if (converted) ++conversions_;
    // Nothing has been assigned yet, so on error the window keeps its previous text, fragment and
    // offsets.
    if (!document.error.isEmpty()) {
        platform::showMessage(document.error, this);
        return;
    }

    // When no conversion happened, the kept text_ and the word offsets built for it are reused
    // instead of being rebuilt.
    const bool newText = converted || !offsetsValid_;
    if (newText) {
        text_ = document.text;
        offsets_ = WordOffsets(text_);
        offsetsValid_ = true;
    }
    passage_ =
        buildPassage(text_, offsets_, offsetFromCell(offsetCell), session_.blockSize, &session_.dictionary,
                     currentFilters(session_), words_);
    // The spans are copied to spans_ so that applyColours and spans() work from one list, which
    // colourMatches can later replace while passage_ keeps its first matches.
    fragment_ = passage_.fragment;
    spans_ = passage_.spans;
    shown_ = true;

    // A large document is put into the page again only when it changed (or
    // was edited there).
    if (newText || sourceView->document()->isModified()) {
        platform::MemoAdapter(sourceView).setText(text_);
        // Cleared so that only a later edit by the user marks the page, which forces a reload the
        // next time.
        sourceView->document()->setModified(false);
    }
    // Needs passage_ and text_ set above, because it maps the passage bounds in text_ to source
    // page positions.
    selectFragmentInSource();
    platform::MemoAdapter(fragmentView).setText(fragment_);
    // Runs after the fragment is in the control, since it formats the control's document.
    applyColours();
    if (pages->currentIndex() == 1) sourceView->setFocus(Qt::OtherFocusReason);

    // The found-forms window gets the passage's matches, not the spans, and recounts them.
    if (foundForms_) {
        foundForms_->setMatches(passage_.matches);
        foundForms_->recount();
    }
    show();
    raise();
    // Runs after show() and raise(), so placement uses the frame geometry of the shown window.
    placeFoundForms();
}

void FragmentWindow::selectFragmentInSource() {
    // Maps text_ offsets to control positions, counting CR LF as one. With text_ "ab\r\ncd",
    // offset 4 ('c') becomes position 3.
    const ControlPositions position(text_);
    fragmentStart_ = position(passage_.bounds.start);
    fragmentEnd_ = position(passage_.bounds.end);
    revealFragment();
    // A hidden page can't be scrolled into place now. The flag makes the currentChanged handler
    // reveal the fragment when the page is shown.
    revealSource_ = !sourceView->isVisible();
}

void FragmentWindow::revealFragment() {
    // The end first, then the start (the caret), so the whole fragment shows
    // when it fits and its beginning when it does not.
    QTextCursor cursor(sourceView->document());
    // The cursor first sits at the end with no selection. Keeping the anchor there and moving to
    // the start leaves the caret at fragmentStart_ and the selection spanning both ends.
    // selectionStart and selectionEnd still give the lower and higher bound, as the tab handler's
    // check expects.
    cursor.setPosition(fragmentEnd_);
    sourceView->setTextCursor(cursor);
    sourceView->ensureCursorVisible();
    cursor.setPosition(fragmentStart_, QTextCursor::KeepAnchor);
    sourceView->setTextCursor(cursor);
    sourceView->ensureCursorVisible();
}

void FragmentWindow::colourMatches() {
    // Works from fragment_, never from the control's text. words_ is refilled, reduced through the
    // session dictionary over every word from 0 to wordCount, and matched against the current
    // filters. passage_ and the found-forms window are left unchanged.
    words_.setText(fragment_);
    reduceWords(words_, &session_.dictionary, 0, words_.wordCount);
    spans_ = matchSpans(words_, currentFilters(session_));
    applyColours();
}

void FragmentWindow::applyColours() {
    // Everything happens in one edit block: every format is cleared, then each span is made bold
    // and given its colour.
    QTextDocument *document = fragmentView->document();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    // Resetting to an empty format first removes the colours of the previous spans, so a refresh
    // with fewer matches leaves no old colour behind.
    cursor.setCharFormat(QTextCharFormat());
    // Span offsets are in fragment_ and go through the same mapping as the source page. span.kind
    // indexes kMatchColours, so it must be below kMatchKinds.
    const ControlPositions position(fragment_);
    for (const MatchSpan &span : spans_) {
        cursor.setPosition(position(span.start));
        cursor.setPosition(position(span.start + span.length), QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        format.setForeground(kMatchColours[span.kind]);
        // Merging keeps the properties that this format doesn't set. Where spans overlap, the
        // later span's colour wins.
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
    // The caret goes back to the start, so the view shows the fragment from its beginning.
    QTextCursor top(document);
    fragmentView->setTextCursor(top);
}

void FragmentWindow::placeFoundForms() {
    if (!foundForms_) return;
    // The window is moved only while hidden, so a window the user has placed stays where it is.
    if (!foundForms_->isVisible()) {
        // Beside this window: to its right when that fits on the screen,
        // otherwise to its left.
        const QRect frame = frameGeometry();
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
        const int width = foundForms_->frameGeometry().width();
        int x = frame.right() + 1;
        // With a 400-wide window, a frame spanning 1200..1959 and a screen ending at 1919, x =
        // 1960 overflows and becomes max(screen left, 1200 - 400) = 800. Without a valid screen
        // the window always goes to the right.
        if (screen.isValid() && x + width > screen.right()) x = std::max(screen.left(), frame.left() - width);
        foundForms_->move(x, frame.top());
    }
    foundForms_->show();
    foundForms_->raise();
}

void FragmentWindow::refreshColours() {
    // Before any passage there is nothing to recolour.
    if (!shown_) return;
    // Waits for a running search before reading the session's lists and dictionary.
    waitForSearchWorker(session_);
    colourMatches();
}

void FragmentWindow::saveText(const QString &text) {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.filter = kSaveFilter;
    // saveName_ keeps the last chosen name across saves. fragmentFileName is given to the dialog
    // and applied again to the accepted name with the chosen filter index.
    request.fileName = saveName_;
    request.withEncoding = true;
    request.encodingIndex = platform::Utf8;
    request.savedName = fragmentFileName;
    const platform::FileDialogResult result = platform::runFileDialog(this, request);
    if (!result.accepted) return;
    saveName_ = fragmentFileName(result.fileName(), result.filterIndex);
    // When confirmTextSave returns false, nothing is written.
    if (!platform::confirmTextSave(this, saveName_, text, result.encodingIndex, false)) return;
    // The file is written atomically in the chosen encoding. On failure a message names the file,
    // and saveName_ keeps the new name anyway.
    if (!platform::writeFileAtomically(saveName_, fragmentFileBytes(text, result.encodingIndex)))
        platform::showMessage(common::cannotWriteText(saveName_), this);
}

void FragmentWindow::copyText(const QString &text) {
    platform::clipboard().setText(text);
}

void FragmentWindow::saveAll() {
    saveText(fragment_);
}

void FragmentWindow::saveSelection() {
    const QString selected = platform::MemoAdapter(fragmentView).selectedText();
    // An empty selection gives a message instead of saving an empty file.
    if (selected.isEmpty()) {
        platform::showMessage(selectTextFirstText(), this);
        return;
    }
    saveText(selected);
}

void FragmentWindow::copyAll() {
    copyText(fragment_);
}

void FragmentWindow::copySelection() {
    const QString selected = platform::MemoAdapter(fragmentView).selectedText();
    if (selected.isEmpty()) {
        platform::showMessage(selectTextFirstText(), this);
        return;
    }
    copyText(selected);
}

void FragmentWindow::save() {
    // The button and Ctrl+S always save the whole fragment, never the selection.
    saveAll();
}

void FragmentWindow::copyFromShownPage() {
    // Page 0 goes through copySelection with its own empty check; page 1 copies the source page's
    // selection.
    if (pages->currentIndex() == 0) {
        copySelection();
        return;
    }
    const QString selected = platform::MemoAdapter(sourceView).selectedText();
    if (selected.isEmpty()) {
        platform::showMessage(selectTextFirstText(), this);
        return;
    }
    copyText(selected);
}

void FragmentWindow::showFindDialog() {
    findDialog->showDialog();
}

void FragmentWindow::findNext() {
    // Each page is searched in its own control with the dialog's options, and common::findPos does
    // the matching.
    if (pages->currentIndex() == 1) {
        platform::MemoAdapter memo(sourceView);
        platform::findInMemo(memo, findDialog->options(), common::findPos);
    } else {
        platform::MemoAdapter memo(fragmentView);
        platform::findInMemo(memo, findDialog->options(), common::findPos);
    }
}

void FragmentWindow::chooseFont() {
    bool ok = false;
    // Only the source page takes the chosen font, while zoomByWheel changes the size on both
    // pages.
    const QFont chosen = QFontDialog::getFont(&ok, sourceView->font(), this);
    if (ok) sourceView->setFont(chosen);
}

int FragmentWindow::zoomByWheel(int delta) {
    // Touchpads send small deltas: they add up to whole steps of 120, and a
    // turn the other way starts afresh.
    if ((delta < 0) != (wheelRest_ < 0)) wheelRest_ = 0;
    // A turn in the other direction restarts the sum. With rest 80 and then delta -120, rest
    // becomes -120, which gives one step back and makes the font one point larger.
    wheelRest_ += delta;
    // Integer division truncates toward zero, so partial steps of either sign stay in wheelRest_.
    // Three touchpad deltas of 40 give 40, 80, then 120, which is one step with rest 0, and the
    // font goes from 10 to 9.
    const int steps = wheelRest_ / 120;
    wheelRest_ -= steps * 120;
    QFont font = sourceView->font();
    // No whole step yet, so neither font is touched.
    if (steps == 0) return font.pointSize();
    // A forward step shrinks the font. Steps beyond 6..48 are lost, not kept: at 48, further
    // backward steps leave 48.
    const int size = std::clamp(font.pointSize() - steps, 6, 48);
    font.setPointSize(size);
    sourceView->setFont(font);
    QFont fragmentFont = fragmentView->font();
    fragmentFont.setPointSize(size);
    fragmentView->setFont(fragmentFont);
    return size;
}

bool FragmentWindow::eventFilter(QObject *watched, QEvent *event) {
    // Ctrl+wheel over either viewport zooms and is consumed so the view doesn't scroll; a plain
    // wheel passes on. angleDelta().y() is positive for a turn away from the user.
    const bool viewport = watched == fragmentView->viewport() || watched == sourceView->viewport();
    if (viewport && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            zoomByWheel(wheel->angleDelta().y());
            return true;
        }
    }
    const bool control = watched == fragmentView || watched == sourceView;
    if (control && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy)) {
            // The window's "Копировать" (plain text, with its message) takes
            // Ctrl+C instead of the control.
            if (event->type() == QEvent::ShortcutOverride) {
                // The override is left unaccepted and consumed, so the control does not claim the
                // key for its own rich copy. The copy then runs through the window's Ctrl+C item
                // or, if a KeyPress arrives, in the branch below.
                event->ignore();
            } else {
                copyFromShownPage();
            }
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void bindFragmentView(MainWindow &main, FragmentWindow &fragment) {
    // The lambdas are owned by the main window. QPointer lets them see that the fragment window is
    // gone instead of using a dangling pointer, and main is captured by reference, so they must
    // not outlive it.
    const QPointer<FragmentWindow> fragmentWindow(&fragment);
    main.showFragment = [&main, fragmentWindow] {
        // The engine objects belong to a search that is still running.
        waitForSearchWorker(main.session());
        // A deleted fragment window makes showing a result do nothing.
        if (!fragmentWindow) return;
        const platform::GridAdapter &grid = main.resultsGrid();
        const int row = grid.currentRow();
        // Results grid columns 1 and 3 are "Файл" and "Положение в тексте", as set in the main
        // window's constructor.
        fragmentWindow->showResult(grid.cell(1, row), grid.cell(3, row), main.deleteUnnecessaryLineBreaks());
    };
    main.fragmentVisible = [fragmentWindow] { return fragmentWindow && fragmentWindow->isVisible(); };
    // hasFragment() keeps these items from saving or copying an empty fragment before any row has
    // been shown.
    QObject::connect(main.SaveFragmentItem, &QAction::triggered, &main, [fragmentWindow] {
        if (fragmentWindow && fragmentWindow->hasFragment()) fragmentWindow->saveAll();
    });
    QObject::connect(main.CopyFragmentItem, &QAction::triggered, &main, [fragmentWindow] {
        if (fragmentWindow && fragmentWindow->hasFragment()) fragmentWindow->copyAll();
    });
    // buildMenus leaves both items disabled until this binding exists.
    main.SaveFragmentItem->setEnabled(true);
    main.CopyFragmentItem->setEnabled(true);
}

}  // namespace marlowick
