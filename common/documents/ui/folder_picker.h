#pragma once
#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

// "Выбор файлов из каталога": a folder and a file mask for adding a whole
// folder tree to a document list. A box of places (the file system's root,
// the home folder and the mounted volumes) sits above a folder tree; the
// group "Маска файлов" holds the mask (first "*.*"). "OK" ticks the hidden
// check box and closes; "Отмена", Esc and the window's close box clear it.
// The one dialog of a program keeps its folder and mask between uses.
//
//   picker->runModal();
//   if (picker->confirmedBox_->isChecked())
//       add(picker->directory(), picker->maskEdit_->text());
namespace common {

class FolderPicker : public QDialog {
    Q_OBJECT
public:
    explicit FolderPicker(QWidget *parent = nullptr);

    // Runs the dialog modally. While a responder is set (tests), it is called
    // in place of the modal run and plays the user.
    void runModal();
    using Responder = std::function<void(FolderPicker &dialog)>;
    static void setResponder(Responder responder);

    // The folder of the folder tree, and choosing one.
    QString directory() const;
    void setDirectory(const QString &folder);

    void confirm();  // "OK"
    void cancel();   // "Отмена"

    QComboBox *placeBox_;
    QTreeView *folderTree_;
    QLineEdit *maskEdit_;
    QPushButton *okButton_;
    QPushButton *cancelButton_;
    QCheckBox *confirmedBox_;  // hidden; ticked when the dialog was confirmed

    void reject() override;  // Esc and the close box count as "Отмена"

private:
    void showChosenPlace();

    QFileSystemModel *folders_;
    QString directory_;
};

}  // namespace common
