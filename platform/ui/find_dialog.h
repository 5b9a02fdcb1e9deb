#pragma once
#include <QDialog>
#include <QString>

#include <functional>

#include "platform/ui/message_boxes.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform {

class MemoAdapter;

// What the find dialog asks for.
struct FindOptions {
    QString text;
    bool down = true;
    bool matchCase = false;
    bool wholeWord = false;
};

// The search of the suite's find commands: the 1-based position of the
// occurrence found in text, or -1. Programs pass common::findPos (the library's
// circular search), which has exactly this form: (text, what, 0-based caret
// position, down, match case, whole word, length of the current selection).
using FindFunction = std::function<int(const QString &text, const QString &what, int start,
                                       bool down, bool matchCase, bool wholeWord,
                                       int selectionLength)>;

// The shared non-modal find dialog ("Найти"): the text to find, "Только слово
// целиком", "С учетом регистра", the direction "Вверх"/"Вниз" (down at first)
// and the buttons "Найти далее" (disabled while the text is empty) and
// "Отмена". Each press of "Найти далее" (or Enter) emits findNext(); the owner
// does the search, usually with findInMemo(). The dialog stays open and keeps
// its options between uses.
//
//   auto *find = new platform::FindDialog(this);
//   connect(find, &platform::FindDialog::findNext, this, &SourceViewer::findNext);
//   void SourceViewer::showFindDialog() { find->showDialog(); }
//   void SourceViewer::findNext() {
//       platform::MemoAdapter memo(sourceText_);
//       platform::findInMemo(memo, find->options(), common::findPos);
//   }
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget *parent = nullptr);

    FindOptions options() const;
    void setOptions(const FindOptions &options);
    QString findText() const;
    void setFindText(const QString &text);

    // Shows the dialog (or brings it forward) with the text field focused.
    void showDialog();

    // The same as pressing "Найти далее" (when the text is not empty).
    void pressFindNext();

signals:
    void findNext();

private:
    QLineEdit *what_;
    QCheckBox *wholeWord_;
    QCheckBox *matchCase_;
    QRadioButton *up_;
    QRadioButton *down_;
    QPushButton *findButton_;
};

// The text of the message shown when nothing is found.
inline constexpr const char16_t *kNotFoundMessage = u"Искомая строка не найдена";

// The find step every program's find handler shares: searches memo's text with
// search from the memo's selection start (engine positions, CR LF = 2); when
// found at p, selects the occurrence (engine position p - 1, the length of the
// text) and focuses the memo; when not found, sounds the beep and shows
// "Искомая строка не найдена" (a plain message). Returns the 1-based position
// found, or -1. An empty find text does nothing and returns -1.
int findInMemo(MemoAdapter &memo, const FindOptions &options, const FindFunction &search,
               BeepKind notFoundBeep = BeepKind::Exclamation);

}  // namespace platform
