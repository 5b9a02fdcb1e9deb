/*
 * Builds the non-modal "Заменить" dialog and the two helpers that carry out its requests on a
 * MemoAdapter. The dialog only gathers the fields into a ReplaceOptions and emits a signal per
 * button; the owner reads options() and calls replaceInMemo() or replaceAllInMemo(). The three
 * action buttons follow the text-to-find field: they are enabled only while it is non-empty. The
 * press*() slots repeat that check, because callers can invoke them without the buttons.
 */
#include "platform/ui/replace_dialog.h"

#include "platform/text_case.h"
#include "platform/ui/find_controls.h"
#include "platform/ui/memo_adapter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

ReplaceDialog::ReplaceDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ReplaceDialog"));
    setWindowTitle(QStringLiteral("Заменить"));
    // The dialog is non-modal, so the user can keep working in the editor between finds and
    // replacements.
    setModal(false);

    const FindTextField findText = makeFindTextField(this);
    what_ = findText.field;
    auto *withLabel = new QLabel(QStringLiteral("&Чем:"), this);
    replacement_ = new QLineEdit(this);
    replacement_->setObjectName(QStringLiteral("replacementText"));
    withLabel->setBuddy(replacement_);

    const WordAndCaseOptions options = makeWordAndCaseOptions(this);
    wholeWord_ = options.wholeWord;
    matchCase_ = options.matchCase;

    findButton_ = makeFindNextButton(this);
    replaceButton_ = new QPushButton(QStringLiteral("&Заменить"), this);
    replaceButton_->setObjectName(QStringLiteral("replace"));
    replaceAllButton_ = new QPushButton(QStringLiteral("Заменить &все"), this);
    replaceAllButton_->setObjectName(QStringLiteral("replaceAll"));
    // The replace buttons start disabled to match the empty find field. The textChanged handler
    // below turns them on once text is typed.
    for (QPushButton *b : {replaceButton_, replaceAllButton_}) b->setEnabled(false);
    auto *cancel = makeCancelButton(this);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(findButton_);
    buttons->addWidget(replaceButton_);
    buttons->addWidget(replaceAllButton_);
    buttons->addWidget(cancel);
    buttons->addStretch();

    auto *grid = new QGridLayout(this);
    grid->addWidget(findText.label, 0, 0);
    grid->addWidget(what_, 0, 1);
    grid->addWidget(withLabel, 1, 0);
    grid->addWidget(replacement_, 1, 1);
    grid->addLayout(options.column, 2, 0, 1, 2);
    // The button column spans rows 0–2 of column 2, beside both fields and the options.
    grid->addLayout(buttons, 0, 2, 3, 1);
    // Column 1 takes all extra width, so the two text fields grow when the dialog is resized.
    grid->setColumnStretch(1, 1);

    connect(what_, &QLineEdit::textChanged, this, [this](const QString &text) {
        for (QPushButton *b : {findButton_, replaceButton_, replaceAllButton_}) b->setEnabled(!text.isEmpty());
    });
    connect(findButton_, &QPushButton::clicked, this, &ReplaceDialog::pressFindNext);
    connect(replaceButton_, &QPushButton::clicked, this, &ReplaceDialog::pressReplace);
    connect(replaceAllButton_, &QPushButton::clicked, this, &ReplaceDialog::pressReplaceAll);
    // The width is fixed at 460 px; the height comes from the layout's size hint.
    resize(460, sizeHint().height());
}

ReplaceOptions ReplaceDialog::options() const {
    ReplaceOptions o;
    o.text = what_->text();
    o.replacement = replacement_->text();
    o.matchCase = matchCase_->isChecked();
    o.wholeWord = wholeWord_->isChecked();
    return o;
}

void ReplaceDialog::setOptions(const ReplaceOptions &options) {
    // QLineEdit::setText emits textChanged, so restoring a non-empty text also enables the
    // buttons.
    what_->setText(options.text);
    replacement_->setText(options.replacement);
    matchCase_->setChecked(options.matchCase);
    wholeWord_->setChecked(options.wholeWord);
}

void ReplaceDialog::showDialog() {
    showFindDialog(this, what_);
}

void ReplaceDialog::pressFindNext() {
    // The empty-text check is needed because these slots are public and can be called while the
    // buttons are disabled.
    if (!what_->text().isEmpty()) emit findNextRequested();
}

void ReplaceDialog::pressReplace() {
    if (!what_->text().isEmpty()) emit replaceRequested();
}

void ReplaceDialog::pressReplaceAll() {
    if (!what_->text().isEmpty()) emit replaceAllRequested();
}

namespace {

bool selectionIsOccurrence(const MemoAdapter &memo, const ReplaceOptions &options) {
    const QString selected = memo.selectedText();
    // Without match case, both strings are upper-cased before comparing, so "Да" matches a
    // selection "дА". With an empty selection and non-empty text, the result is false.
    return options.matchCase ? selected == options.text : upper(selected) == upper(options.text);
}

}  // namespace

bool replaceInMemo(MemoAdapter &memo, const ReplaceOptions &options, const FindFunction &search,
                   BeepKind notFoundBeep) {
    // An empty text would match an empty selection, so it is refused before any search.
    if (options.text.isEmpty()) return false;
    // Only a selection that is not already an occurrence triggers a search downward. A press of
    // "Заменить" right after "Найти далее" therefore replaces the found text rather than skipping
    // it.
    if (!selectionIsOccurrence(memo, options)) findInMemo(memo, options.findOptions(), search, notFoundBeep);
    bool replaced = false;
    // This check is repeated because the search may have found nothing, leaving the selection
    // unchanged.
    if (selectionIsOccurrence(memo, options)) {
        const int start = memo.selectionStart();
        memo.replaceSelection(options.replacement);
        // The length is the distance the selection start moved during replaceSelection(). For
        // example, a start of 10 that moves to 13 selects 10..13 as the replacement.
        const int length = memo.selectionStart() - start;
        memo.select(start, length);
        replaced = true;
    }
    memo.setFocus();
    return replaced;
}

int replaceAllInMemo(MemoAdapter &memo, const ReplaceOptions &options, const ReplaceAllFunction &replaceAll) {
    // A null replace-all function counts as nothing replaced.
    if (options.text.isEmpty() || !replaceAll) return 0;
    int count = 0;
    const QString text = replaceAll(memo.text(), options.text, options.replacement, options.matchCase,
                                    options.wholeWord, count);
    // When there is no match, the memo's text is left untouched.
    if (count > 0) memo.setText(text);
    return count;
}

}  // namespace platform
