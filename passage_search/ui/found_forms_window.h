#pragma once
#include "passage_search/engine/found_forms.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <memory>

class QAction;
class QLabel;
class QPlainTextEdit;
class QTabBar;
class QTabWidget;
class QTableWidget;

namespace common {
class WordForms;
}

namespace platform {
class GridAdapter;
}

// "Найденные словоформы": which required, desired and undesired words the
// passage on show contains. The fragment view hands it the matched texts of
// the passage (one list per kind) and runs the recount; the tabs at the
// bottom choose the kind, the menus the letter case and the order of the two
// tables ("Словоформы": the texts as found; "Слова": their dictionary words).
// Settings last for the run only.
namespace marlowick {

class FoundFormsWindow : public QMainWindow {
    Q_OBJECT
public:
    // dictionary: the words of the "Слова" table (none: the forms as found).
    explicit FoundFormsWindow(const common::WordForms *dictionary, QWidget *parent = nullptr);
    ~FoundFormsWindow() override;

    // The matched texts of the passage on show: 0 required, 1 desired,
    // 2 undesired. Takes effect with the next recount.
    void setMatches(const std::array<QStringList, 3> &matches);
    const QStringList &matches(int kind) const { return hidden_[kind]; }

    void recount();             // recount from the current tab's list
    void keepCase();            // "Без изменений"
    void upperCase();           // "ВЕРХНИЙ"
    void lowerCase();           // "нижний"
    void capitalise();          // "Первая Заглавная"
    void sortAlphabetically();  // "По алфавиту"
    void sortByFrequency();     // "По частоте"
    void reverseOrder();        // "Обратный порядок" (toggled by the item)
    void kindChanged();         // another kind chosen

    FoundFormsSettings settings() const;

    QTabBar *kindTabs;             // "Обязательные", "Желательные", "Нежелательные"
    QTabWidget *pages;             // "Элементы", "Словоформы", "Слова"
    QPlainTextEdit *elementList;   // the "Элементы" list
    QTableWidget *formsTable;      // word forms
    QTableWidget *wordsTable;      // dictionary words
    QAction *keepCaseItem, *upperCaseItem, *lowerCaseItem, *capitaliseItem;
    QAction *alphabeticalItem, *frequencyItem;
    QAction *reverseItem;          // "Обратный порядок"
    QLabel *StatusPanels[4];

private:
    void fillGrid(platform::GridAdapter &grid, const QList<FrequencyRow> &rows);

    const common::WordForms *dictionary_;
    std::array<QStringList, 3> hidden_;
    std::unique_ptr<platform::GridAdapter> forms_;
    std::unique_ptr<platform::GridAdapter> words_;
};

}  // namespace marlowick
