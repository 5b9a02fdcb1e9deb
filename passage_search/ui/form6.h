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

class TForm6 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);
    ~TForm6() override;

    // The matched texts of the passage on show: 0 required, 1 desired,
    // 2 undesired. Takes effect with the next recount.
    void setMatches(const std::array<QStringList, 3> &matches);
    const QStringList &matches(int kind) const { return hidden_[kind]; }

    void N1Click();           // recount from the current tab's list
    void N3Click();           // "Без изменений"
    void N4Click();           // "ВЕРХНИЙ"
    void N5Click();           // "нижний"
    void N6Click();           // "Первая Заглавная"
    void N8Click();           // "По алфавиту"
    void N9Click();           // "По частоте"
    void N10Click();          // "Обратный порядок" (toggled by the item)
    void TabControl1Change(); // another kind chosen

    FoundFormsSettings settings() const;

    QTabBar *TabControl1;      // "Обязательные", "Желательные", "Нежелательные"
    QTabWidget *PageControl1;  // "Элементы", "Словоформы", "Слова"
    QPlainTextEdit *Memo1;     // the "Элементы" list
    QTableWidget *StringGrid1; // word forms
    QTableWidget *StringGrid2; // dictionary words
    QAction *N3, *N4, *N5, *N6;  // case
    QAction *N8, *N9;            // order
    QAction *N10;                // "Обратный порядок"
    QLabel *StatusPanels[4];

private:
    void fillGrid(platform::GridAdapter &grid, const QList<FrequencyRow> &rows);

    std::array<QStringList, 3> hidden_;
    std::unique_ptr<platform::GridAdapter> forms_;
    std::unique_ptr<platform::GridAdapter> words_;
};

}  // namespace marlowick
