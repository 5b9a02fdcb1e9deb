/*
 * Builds the non-modal find dialog from the shared pieces plus its own direction group, and runs
 * one find step over a memo. The constructor makes the children in tab order, lays them out on a
 * grid and ties the button's enabled state to the text field. Pressing the button or calling
 * pressFindNext() emits findNext(); the owner then reads options() and passes them to
 * findInMemo(), which runs the given search on the memo's engine text and selects the match.
 */
#include "platform/ui/find_dialog.h"

#include "platform/ui/find_controls.h"
#include "platform/ui/memo_adapter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace platform {

FindDialog::FindDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(QStringLiteral("Найти"));
    setModal(false);

    // The pieces are made in this order (text, options, direction, buttons) because the tab order
    // follows the creation order.
    const FindTextField findText = makeFindTextField(this);
    what_ = findText.field;

    const WordAndCaseOptions options = makeWordAndCaseOptions(this);
    wholeWord_ = options.wholeWord;
    matchCase_ = options.matchCase;

    auto *direction = new QGroupBox(QStringLiteral("Направление"), this);
    up_ = new QRadioButton(QStringLiteral("&Вверх"), direction);
    up_->setObjectName(QStringLiteral("up"));
    down_ = new QRadioButton(QStringLiteral("В&низ"), direction);
    down_->setObjectName(QStringLiteral("down"));
    // Down is the starting direction, as in FindOptions.
    down_->setChecked(true);
    auto *directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(up_);
    directionLayout->addWidget(down_);

    findButton_ = makeFindNextButton(this);
    auto *cancel = makeCancelButton(this);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(findButton_);
    buttons->addWidget(cancel);
    buttons->addStretch();

    // The text field spans columns 1 and 2, and column 1 stretches, so a wider dialog widens the
    // field; the buttons take column 3 over both rows.
    auto *grid = new QGridLayout(this);
    grid->addWidget(findText.label, 0, 0);
    grid->addWidget(what_, 0, 1, 1, 2);
    grid->addLayout(options.column, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2);
    grid->addLayout(buttons, 0, 3, 2, 1);
    grid->setColumnStretch(1, 1);

    // setText() also emits textChanged, so setFindText() and setOptions() update the button as
    // well.
    connect(what_, &QLineEdit::textChanged, this,
            [this](const QString &text) { findButton_->setEnabled(!text.isEmpty()); });
    connect(findButton_, &QPushButton::clicked, this, &FindDialog::pressFindNext);
    resize(420, sizeHint().height());
}

FindOptions FindDialog::options() const {
    FindOptions o;
    o.text = what_->text();
    o.down = down_->isChecked();
    o.matchCase = matchCase_->isChecked();
    o.wholeWord = wholeWord_->isChecked();
    return o;
}

void FindDialog::setOptions(const FindOptions &options) {
    what_->setText(options.text);
    (options.down ? down_ : up_)->setChecked(true);
    matchCase_->setChecked(options.matchCase);
    wholeWord_->setChecked(options.wholeWord);
}

QString FindDialog::findText() const {
    return what_->text();
}

void FindDialog::setFindText(const QString &text) {
    what_->setText(text);
}

void FindDialog::showDialog() {
    showFindDialog(this, what_);
}

void FindDialog::pressFindNext() {
    // The button is disabled while the text is empty, but pressFindNext() can still be called
    // directly, so this guard is needed.
    if (what_->text().isEmpty()) return;
    emit findNext();
}

int findInMemo(MemoAdapter &memo, const FindOptions &options, const FindFunction &search,
               BeepKind notFoundBeep) {
    if (options.text.isEmpty() || !search) return -1;
    const int pos = search(memo.text(), options.text, memo.selectionStart(), options.down,
                           options.matchCase, options.wholeWord, memo.selectionLength());
    // Positions are 1-based, so both 0 and -1 mean not found.
    if (pos < 1) {
        beep(notFoundBeep);
        showMessage(QString::fromUtf16(kNotFoundMessage), memo.widget() ? memo.widget()->window() : nullptr);
        return -1;
    }
    // The 1-based result becomes a 0-based engine position: a match at 6 selects from 5, for the
    // length of the find text.
    memo.select(pos - 1, int(options.text.size()));
    memo.setFocus();
    return pos;
}

}  // namespace platform
