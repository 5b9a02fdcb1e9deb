#pragma once
#include <QString>

class QMessageBox;
class QWidget;

namespace platform {

// Message boxes and beeps go through one replaceable object, so tests can see
// what would have been shown and answer questions without a modal window.
//
//   platform::showMessage("Нет файлов!");                 // caption: the program's title
//   platform::beep(platform::BeepKind::Exclamation);
//   if (platform::askYesNo(this, "Подтверждение", "Сохранить изменения")) ...
//
// In a test:
//   platform::FakeDesktop desktop;                        // fake_desktop.h
//   window.runSearch();
//   EXPECT_EQ(desktop.messages.at(0).text, "Нет файлов!");

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class BeepKind { Default, Exclamation };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A modal box with one OK button.
    virtual void show(QWidget *parent, const QString &caption, const QString &text, MessageIcon icon);
    // A modal box with the buttons "Да" and "Нет"; true for "Да". Closing the
    // box counts as "Нет".
    virtual bool askYesNo(QWidget *parent, const QString &caption, const QString &text, MessageIcon icon);
    // The system's sound of the kind (Qt has one sound for both).
    virtual void beep(BeepKind kind);
};

// The current object (the real one unless a test replaced it).
MessageBoxes &messageBoxes();
// Replaces it; nullptr puts the real one back. Returns the previous one.
MessageBoxes *setMessageBoxes(MessageBoxes *boxes);

// The program's title, the caption of plain messages: the application name,
// which is the executable's name unless setApplicationTitle() changed it.
QString applicationTitle();
void setApplicationTitle(const QString &title);

// The plain message of the old programs: no icon, an OK button, captioned with
// the program's title.
void showMessage(const QString &text, QWidget *parent = nullptr);
// The same with an icon, captioned with the program's title.
void showInformation(const QString &text, QWidget *parent = nullptr);
void showWarning(const QString &text, QWidget *parent = nullptr);
void showError(const QString &text, QWidget *parent = nullptr);
// A box with a caption and an icon of the caller's choice.
void showMessageBox(QWidget *parent, const QString &caption, const QString &text,
                    MessageIcon icon = MessageIcon::None);
// Yes/No question; an empty caption gives the program's title.
bool askYesNo(QWidget *parent, const QString &caption, const QString &text,
              MessageIcon icon = MessageIcon::None);

// The same question with "Нет" as the default button, for a "Да" that cannot
// be undone: Enter, Escape and closing the box all answer "Нет". A replaced
// MessageBoxes object (a test's) answers it through its askYesNo().
bool askYesNoDefaultNo(QWidget *parent, const QString &caption, const QString &text,
                       MessageIcon icon = MessageIcon::None);

void beep(BeepKind kind = BeepKind::Default);

// Qt sizes a message box by its text alone, so a short text under a long
// caption cut the caption in the title bar ("Подтве…ние"). This widens the
// box to the caption's width plus room for the title bar's buttons.
void fitBoxToCaption(QMessageBox &box);
// The width fitBoxToCaption() gives a box with this caption at least.
int captionWidth(const QString &caption);

}  // namespace platform
