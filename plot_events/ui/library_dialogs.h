#pragma once
#include <QDialog>
#include <QString>

#include <functional>

#include "plot_events/engine/group_file.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orbelline {

// One of the four small dialogs that ask for a theme or group name: a label,
// a one-line edit box, the action button and "Отмена". The action button
// hands the typed name to the action; the dialog closes only when the action
// says so (after a message it stays open for a corrected name). The edit box
// keeps its text between uses unless the owner sets it.
//
//   NameDialog dialog("Создание новой темы", "Название новой темы",
//                     "Создать новую тему", "Новая тема", this);
//   dialog.setAction([this](const QString &name) { return createThemeNamed(name); });
//   dialog.exec();
class NameDialog : public QDialog {
    Q_OBJECT
public:
    NameDialog(const QString &caption, const QString &label, const QString &actionText,
               const QString &initialName, QWidget *parent = nullptr);

    void setAction(std::function<bool(const QString &name)> action) { action_ = std::move(action); }
    QString name() const;
    void setName(const QString &name);

    // The same as pressing the action button.
    void pressAction();

    QLineEdit *nameEdit() const { return nameEdit_; }
    QPushButton *actionButton() const { return actionButton_; }
    QLabel *label() const { return label_; }

private:
    std::function<bool(const QString &)> action_;
    QLabel *label_;
    QLineEdit *nameEdit_;
    QPushButton *actionButton_;
};

// "Список событий": the lines of one group file in an editor, written back
// by "Сохранить" in the encoding the file was read in. Each showing puts the
// keyboard in the text, whichever button closed it last time.
class GroupEditorDialog : public QDialog {
    Q_OBJECT
public:
    explicit GroupEditorDialog(QWidget *parent = nullptr);

    // Fills the editor with the group (line breaks become CR LF) and remembers
    // where and how to write it.
    void load(const QString &path, const GroupText &group);
    QString path() const { return path_; }
    GroupEncoding encoding() const { return encoding_; }
    // False when the file held bytes that are not text in its encoding.
    bool wholeText() const { return wholeText_; }
    // The editor's text, lines separated by CR LF.
    QString text() const;
    void setText(const QString &text);

    // "Сохранить" hands the text here; the dialog closes when it returns true.
    void setSaver(std::function<bool(const QString &text)> saver) { saver_ = std::move(saver); }
    void pressSave();

    QPlainTextEdit *editor() const { return editor_; }

protected:
    // Every showing starts with the keyboard in the text.
    void showEvent(QShowEvent *event) override;

private:
    std::function<bool(const QString &)> saver_;
    QPlainTextEdit *editor_;
    QString path_;
    GroupEncoding encoding_ = GroupEncoding::Windows1251;
    bool wholeText_ = true;
};

}  // namespace orbelline
