/*
 * Builds the shared parts of a find dialog: the labelled text field, the whole-word and match-case
 * boxes, the default Find Next button and a Cancel button that only hides the dialog. It also
 * shows the dialog ready for typing. Each widget is parented to the given dialog and given an
 * object name.
 */
#include "platform/ui/find_controls.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

FindTextField makeFindTextField(QDialog *dialog) {
    auto *label = new QLabel(QStringLiteral("&Что:"), dialog);
    auto *field = new QLineEdit(dialog);
    field->setObjectName(QStringLiteral("findText"));
    label->setBuddy(field);
    return {label, field};
}

WordAndCaseOptions makeWordAndCaseOptions(QDialog *dialog) {
    auto *wholeWord = new QCheckBox(QStringLiteral("Только слово &целиком"), dialog);
    wholeWord->setObjectName(QStringLiteral("wholeWord"));
    auto *matchCase = new QCheckBox(QStringLiteral("С учетом &регистра"), dialog);
    matchCase->setObjectName(QStringLiteral("matchCase"));

    // The layout is returned without a parent, for the caller to place in its own layout.
    auto *column = new QVBoxLayout;
    column->addWidget(wholeWord);
    column->addWidget(matchCase);
    column->addStretch();
    return {wholeWord, matchCase, column};
}

QPushButton *makeFindNextButton(QDialog *dialog) {
    auto *button = new QPushButton(QStringLiteral("&Найти далее"), dialog);
    button->setObjectName(QStringLiteral("findNext"));
    button->setDefault(true);
    // Nothing here enables the button, so the caller has to enable it, for example once the find
    // text is non-empty.
    button->setEnabled(false);
    return button;
}

QPushButton *makeCancelButton(QDialog *dialog) {
    auto *button = new QPushButton(QStringLiteral("Отмена"), dialog);
    button->setObjectName(QStringLiteral("cancel"));
    // Hiding keeps the dialog and its field contents for the next showFindDialog().
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::hide);
    return button;
}

void showFindDialog(QDialog *dialog, QLineEdit *findText) {
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // Focus and selection follow activation, so typing in the raised window replaces the previous
    // search text.
    findText->setFocus(Qt::OtherFocusReason);
    findText->selectAll();
}

}  // namespace platform
