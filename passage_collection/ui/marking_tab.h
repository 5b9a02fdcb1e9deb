#pragma once
#include <QWidget>

#include "platform/ui/memo_adapter.h"

class QComboBox;
class QFormLayout;
class QPlainTextEdit;
class QPushButton;

namespace dalvenne {

struct CollectionState;

// The tab "Добавление сцен в базу данных": the working text on the left and
// the panel "Маркировка сцены" on the right, whose seven fields classify the
// passage marked in the text before "Добавить сцену" stores it.
//
// Theme, type and authors are editable lists sorted alphabetically; quality
// is a choice from its file, in file order; section and subsection offer
// what the collection holds for the theme (and section), refreshed when the
// theme or section field is left; the title is typed. A typed value is never
// added to a list.
class MarkingTab : public QWidget {
    Q_OBJECT
public:
    MarkingTab(CollectionState &state, QWidget *parent = nullptr);

    // The working text, seen with CR LF line breaks.
    platform::MemoAdapter &text() { return text_; }
    QPlainTextEdit *textEdit() const { return textEdit_; }

    QComboBox *themeField() const { return theme_; }
    QComboBox *sectionField() const { return section_; }
    QComboBox *subsectionField() const { return subsection_; }
    QComboBox *typeField() const { return type_; }
    QComboBox *qualityField() const { return quality_; }
    QComboBox *authorsField() const { return authors_; }
    QComboBox *titleField() const { return title_; }
    QPushButton *addButton() const { return addButton_; }

    // Empties every field's text.
    void clearFields();
    // Fills theme, type, quality and authors from the list files in folder;
    // a missing file leaves its list empty.
    void loadLists(const QString &folder);

    // "Добавить сцену": checks the fields and the marked text, stores the
    // passage and, when the option is on, cuts it from the working text.
    void addMarkedPassage();
    // The section list of the theme's text, then (as the theme field is left)
    // the subsection list; and the subsection list alone.
    void refreshSections();
    void refreshSubsections();
    void themeLeft();
    void sectionLeft();

private:
    QComboBox *addField(QFormLayout *form, const QString &label, bool editable);

    CollectionState &state_;
    QPlainTextEdit *textEdit_;
    platform::MemoAdapter text_;
    QComboBox *theme_ = nullptr;
    QComboBox *section_ = nullptr;
    QComboBox *subsection_ = nullptr;
    QComboBox *type_ = nullptr;
    QComboBox *quality_ = nullptr;
    QComboBox *authors_ = nullptr;
    QComboBox *title_ = nullptr;
    QPushButton *addButton_ = nullptr;
};

}  // namespace dalvenne
