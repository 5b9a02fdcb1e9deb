#pragma once
#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace brindleton {

// The small name dialogs of the character and picture commands. Each is made
// once and reused: the edits keep their text between uses. The confirm button
// calls the handler with the typed name; the handler does the work, shows any
// message, and returns true when the dialog may close (a refused name keeps it
// open). "Отмена" closes without a change.
//
//   NewCharacterDialog dlg(window);
//   dlg.setConfirmHandler([&](const QString &name) { ...; return created; });
//   dlg.exec();

// "Создание персонажа": label "Имя", the name field, "Создать" / "Отмена".
class NewCharacterDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewCharacterDialog(QWidget *parent = nullptr);
    void setConfirmHandler(std::function<bool(const QString &name)> handler) {
        handler_ = std::move(handler);
    }
    QLineEdit *nameEdit() const { return nameEdit_; }
    QPushButton *confirmButton() const { return confirmButton_; }
    QPushButton *cancelButton() const { return cancelButton_; }

private:
    void confirm();
    QLineEdit *nameEdit_;
    QPushButton *confirmButton_;
    QPushButton *cancelButton_;
    std::function<bool(const QString &)> handler_;
};

// "Переименование персонажа" and "Переименование изображения": the old name
// (read-only), the new name, "Переименовать" / "Отмена". The handler gets the
// new name. Every showing starts with the keyboard in the new name.
class RenameDialog : public QDialog {
    Q_OBJECT
public:
    RenameDialog(const QString &caption, QWidget *parent = nullptr);
    void setConfirmHandler(std::function<bool(const QString &newName)> handler) {
        handler_ = std::move(handler);
    }
    // Shows name as the old name.
    void setOldName(const QString &name);
    QLineEdit *oldNameEdit() const { return oldNameEdit_; }
    QLineEdit *newNameEdit() const { return newNameEdit_; }
    QPushButton *confirmButton() const { return confirmButton_; }
    QPushButton *cancelButton() const { return cancelButton_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void confirm();
    QLineEdit *oldNameEdit_;
    QLineEdit *newNameEdit_;
    QPushButton *confirmButton_;
    QPushButton *cancelButton_;
    std::function<bool(const QString &)> handler_;
};

inline const QString newCharacterCaption = QStringLiteral("Создание персонажа");
inline const QString renameCharacterCaption = QStringLiteral("Переименование персонажа");
inline const QString renamePictureCaption = QStringLiteral("Переименование изображения");

// Asked before a picture is written over something already at target, by
// "Импортировать" and by the picture editor's "Сохранить": "Файл уже
// существует" / "Хотите перезаписать " + target + " ?". True for "Да".
bool askReplacePicture(QWidget *parent, const QString &target);

}  // namespace brindleton
