#pragma once
#include <QDialog>
#include <QString>

#include <functional>

#include "platform/ui/find_dialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace platform {

class MemoAdapter;

// What the replace dialog asks for. Its searches always go down the text.
struct ReplaceOptions {
    QString text;
    QString replacement;
    bool matchCase = false;
    bool wholeWord = false;

    FindOptions findOptions() const { return {text, true, matchCase, wholeWord}; }
};

// The replace-all of the suite: the new text and, in count, the number of
// replacements. Programs pass common::replaceOccurrences, which has this form.
using ReplaceAllFunction = std::function<QString(const QString &text, const QString &what,
                                                 const QString &replacement, bool matchCase,
                                                 bool wholeWord, int &count)>;

// The shared non-modal replace dialog ("Заменить"): the text to find, the
// replacement, "Только слово целиком", "С учетом регистра", and the buttons
// "Найти далее", "Заменить", "Заменить все" (disabled while the text to find
// is empty) and "Отмена". Each button emits its signal; the owner does the
// work, usually with findInMemo(), replaceInMemo() and replaceAllInMemo().
// The dialog stays open and keeps its fields between uses.
//
//   auto *replace = new platform::ReplaceDialog(this);
//   connect(replace, &platform::ReplaceDialog::replaceAllRequested, this, [=] {
//       platform::MemoAdapter memo(editor_);
//       const int n = platform::replaceAllInMemo(memo, replace->options(), common::replaceOccurrences);
//       platform::showMessage(n > 0 ? "Замен: " + QString::number(n) : "Не найдено");
//   });
class ReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReplaceDialog(QWidget *parent = nullptr);

    ReplaceOptions options() const;
    void setOptions(const ReplaceOptions &options);

    // Shows the dialog (or brings it forward) with the text field focused.
    void showDialog();

    // The same as pressing the buttons (nothing while the text is empty).
    void pressFindNext();
    void pressReplace();
    void pressReplaceAll();

signals:
    void findNextRequested();
    void replaceRequested();
    void replaceAllRequested();

private:
    QLineEdit *what_;
    QLineEdit *replacement_;
    QCheckBox *wholeWord_;
    QCheckBox *matchCase_;
    QPushButton *findButton_;
    QPushButton *replaceButton_;
    QPushButton *replaceAllButton_;
};

// One replacement at the memo's selection. When the selection is not the text
// to find (compared exactly with match case, upper-cased otherwise), the next
// occurrence is found first with findInMemo() (sounding notFoundBeep and
// showing its message when there is none). When the selection now is an
// occurrence, it is replaced and the replacement is selected. The memo gets
// the focus in every case. True when a replacement was made.
bool replaceInMemo(MemoAdapter &memo, const ReplaceOptions &options, const FindFunction &search,
                   BeepKind notFoundBeep = BeepKind::Default);

// Replaces every occurrence in the memo's text; returns their number (the
// text is set only when there was one). Nothing is shown.
int replaceAllInMemo(MemoAdapter &memo, const ReplaceOptions &options, const ReplaceAllFunction &replaceAll);

}  // namespace platform
