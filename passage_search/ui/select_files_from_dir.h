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
// CheckBox1 and closes; "Отмена", Esc and the window's close box clear it.
// The one dialog of a program keeps its folder and mask between uses.
//
//   SelectFilesFromDir->ShowModal();
//   if (SelectFilesFromDir->CheckBox1->isChecked())
//       add(SelectFilesFromDir->directory(), SelectFilesFromDir->Edit1->text());
namespace marlowick {

class TSelectFilesFromDir : public QDialog {
    Q_OBJECT
public:
    explicit TSelectFilesFromDir(QWidget *parent = nullptr);

    // Runs the dialog modally. While a responder is set (tests), it is called
    // in place of the modal run and plays the user.
    void ShowModal();
    using Responder = std::function<void(TSelectFilesFromDir &dialog)>;
    static void setResponder(Responder responder);

    // The folder of the folder tree, and choosing one.
    QString directory() const;
    void setDirectory(const QString &folder);

    void BitBtn1Click();  // "OK"
    void BitBtn2Click();  // "Отмена"

    QComboBox *DriveComboBox1;
    QTreeView *DirectoryListBox1;
    QLineEdit *Edit1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QCheckBox *CheckBox1;  // hidden; ticked when the dialog was confirmed

    void reject() override;  // Esc and the close box count as "Отмена"

private:
    void DriveComboBox1Change();

    QFileSystemModel *folders_;
    QString directory_;
};

}  // namespace marlowick
