#pragma once
#include <QString>

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace platform {

// The pieces the find and replace dialogs share, each made as a child of the
// dialog. They are separate calls because a dialog's tab order follows the
// order its children are made in, and each dialog puts its own fields between
// them.

// "&Что:" and the text to find (object name "findText"), the label its buddy.
struct FindTextField {
    QLabel *label;
    QLineEdit *field;
};
FindTextField makeFindTextField(QDialog *dialog);

// "Только слово целиком" and "С учетом регистра" (object names "wholeWord"
// and "matchCase"), and a column that holds them over a stretch.
struct WordAndCaseOptions {
    QCheckBox *wholeWord;
    QCheckBox *matchCase;
    QVBoxLayout *column;
};
WordAndCaseOptions makeWordAndCaseOptions(QDialog *dialog);

// "Найти далее" (object name "findNext"): the default button, disabled until
// there is a text to find.
QPushButton *makeFindNextButton(QDialog *dialog);

// "Отмена" (object name "cancel"), which hides the dialog.
QPushButton *makeCancelButton(QDialog *dialog);

// Shows the dialog (or brings it forward) with the text field focused and
// its text selected.
void showFindDialog(QDialog *dialog, QLineEdit *findText);

}  // namespace platform
