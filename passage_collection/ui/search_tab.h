#pragma once
#include <QWidget>

#include "platform/ui/memo_adapter.h"

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableView;

namespace dalvenne {

struct CollectionState;
struct SearchCriteria;
class ResultTableModel;

// The search tab: six lists of what the collection holds (theme, section,
// subsection, type, authors, title), "Найти" and "Очистить", the full text
// of the passage clicked last (the first kShownLength units of one too large
// to show, with a note saying so), and below a splitter the result grid, its
// "№" column fixed while the others scroll sideways, with its context menu
// "Удалить" / "Удалить все".
//
// A list whose choice is -1 adds no condition; a chosen empty entry means
// "the column is empty". Every refresh of the lists drops every choice.
class SearchTab : public QWidget {
    Q_OBJECT
public:
    SearchTab(CollectionState &state, QWidget *parent = nullptr);

    QComboBox *themeList() const { return theme_; }
    QComboBox *sectionList() const { return section_; }
    QComboBox *subsectionList() const { return subsection_; }
    QComboBox *typeList() const { return type_; }
    QComboBox *authorsList() const { return authors_; }
    QComboBox *titleList() const { return title_; }
    QPushButton *findButton() const { return findButton_; }
    QPushButton *clearButton() const { return clearButton_; }
    QTableView *grid() const { return grid_; }
    ResultTableModel *results() const { return results_; }
    QPlainTextEdit *passageEdit() const { return passageEdit_; }
    platform::MemoAdapter &passageText() { return passageText_; }
    // The note shown above the passage when it is too large to show whole.
    QLabel *passageNote() const { return passageNote_; }
    // The passage as the store gave it: the shown text, or the whole of a
    // passage shown cut.
    QString wholePassage() const;
    // A passage longer than this (UTF-16 units) is shown cut, with the note:
    // Qt lays out a text block in one piece, and a passage of hundreds of
    // megabytes breaks its layout.
    static constexpr qsizetype kShownLength = 1000000;
    QMenu *gridMenu() const { return gridMenu_; }

    // Refills theme, type, authors and title from the collection and empties
    // section and subsection; without a connection shows "Проблема
    // подключения к базе данных!", and a failing list its own message, each
    // with the reason below it.
    void refreshLists();
    // The section list for the chosen theme ("" when none), then the
    // subsection list for the chosen theme and section. Silent.
    void refreshSections();
    void refreshSubsections();
    void themeLeft();
    void sectionLeft();

    // "Найти". When the search fails (another program holds the collection,
    // the file is damaged) the grid stays as it was and one message says why.
    void search();
    // The passage of the grid's current row into the text beside the lists;
    // a failed read says why and leaves the text as it was.
    void showCurrentPassage();
    // Copies the whole passage to the clipboard, also one shown cut.
    void copyPassage();
    // "Удалить": the rows of the selected range (the current row when none);
    // "Удалить все": every row of the grid. The rows go in one transaction;
    // when it fails (a refused row, a lock held elsewhere) one message says
    // so and nothing is deleted; when it went through the search runs again.
    void deleteSelected();
    void deleteListed();

    // Empties the grid and the passage text (another collection was chosen).
    void resetResults();

    // The rows (0-based) of the selected range, or the current row.
    std::pair<int, int> selectedRange() const;

private:
    QComboBox *addList(QFormLayout *form, const QString &label);
    SearchCriteria chosenCriteria() const;
    void deleteRows(int first, int last);
    void selectFirstRowQuietly();
    void showPassage(QString text);
    void forgetCutPassage();
    // The store's reason for the failure of its last command.
    QString reasonOfLastFailure() const;

    CollectionState &state_;
    QComboBox *theme_ = nullptr;
    QComboBox *section_ = nullptr;
    QComboBox *subsection_ = nullptr;
    QComboBox *type_ = nullptr;
    QComboBox *authors_ = nullptr;
    QComboBox *title_ = nullptr;
    QPushButton *findButton_ = nullptr;
    QPushButton *clearButton_ = nullptr;
    QPlainTextEdit *passageEdit_ = nullptr;
    platform::MemoAdapter passageText_;
    QLabel *passageNote_ = nullptr;
    // The whole passage while a cut one is shown; empty otherwise.
    QString cutPassage_;
    bool settingPassage_ = false;
    QTableView *grid_ = nullptr;
    ResultTableModel *results_ = nullptr;
    QMenu *gridMenu_ = nullptr;
    bool quietCurrentChange_ = false;
};

}  // namespace dalvenne
