#pragma once
#include "common/documents/document_rows.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;

namespace platform {
class FindDialog;
class GridAdapter;
class MemoAdapter;
}  // namespace platform

// Marlowick's main window: three tabs ("Список файлов", "Условия поиска",
// "Результаты поиска"), the main menu, and a status bar refreshed once a
// second. The handlers keep the names the program's documentation uses;
// each is a few lines over common::DocumentList (document list), the list file
// classes of passage_engine, and the search and results classes.
//
namespace common {
class DocumentList;
}  // namespace common

// Start-up (the program's folder, the private temporary folder and the
// instance lock, Marlowick.ini, the engine objects and the dictionary loader)
// is done by the constructor; closing by the close box or the system writes
// Marlowick.ini and lets the lock go, "Выход" only quits.
namespace marlowick {

class ResultsCommands;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // curPath: the folder the program's data and settings lie in.
    explicit TForm1(const QString &curPath, QWidget *parent = nullptr);
    ~TForm1() override;

    // ---- Window as a whole ----
    void Timer2Timer();     // status bar and list captions, every second
    void FormResize();      // widths of the query lists and grid column 1
    void FormCloseQuery();  // writes Marlowick.ini, releases the instance lock
    void N14Click();        // "Выход"
    void N23Click();        // "Удалять ненужные переносы строк"
    void N4Click();         // "Справка"
    void N6Click();         // "Сетевая справка (обновляется)"
    void N8Click();         // "О программе"

    // ---- Document list (tab "Список файлов") ----
    void BitBtn1Click();    // "Добавить файлы"
    void BitBtn2Click();    // "Добавить каталог"
    void BitBtn3Click();    // "Удалить из списка"
    void BitBtn4Click();    // "Очистить список", "Новый список файлов"
    void BitBtn13Click();   // "Сохранить", "Сохранить список файлов"
    void BitBtn14Click();   // "Открыть", "Открыть список файлов"
    void StringGrid1DblClick();  // the current document's text in Form9
    void N24Click();        // "Открыть в связанном приложении"
    void N9Click();         // "Показать в проводнике"
    void N35Click();        // "Копировать в буфер обмена полный путь"
    void N36Click();        // "... имя файла"
    void N37Click();        // "... название каталога"
    void N39Click();        // "Удалить файл из списка"
    void N40Click();        // "Очистить таблицу"
    void N42Click();        // "Сортировка по имени"
    void N43Click();        // "Сортировка по типу"
    void N44Click();        // "Сортировка по размеру"
    void N46Click();        // "Обратный порядок"

    // ---- Query lists (tab "Условия поиска") ----
    void BitBtn10Click();   // "Сохранить запрос"
    void BitBtn17Click();   // "Открыть запрос"
    void BitBtn9Click();    // "Очистить" (the four criteria lists)
    void BitBtn19Click();   // "Добавить" under required ... 
    void BitBtn21Click();   // ... desired
    void BitBtn23Click();   // ... undesired
    void BitBtn25Click();   // ... excluding
    void BitBtn11Click();   // ... ignored
    void BitBtn20Click();   // "Очистить" under required ...
    void BitBtn22Click();
    void BitBtn24Click();
    void BitBtn26Click();
    void BitBtn12Click();   // ... ignored
    void N75Click();        // "Найти"
    void FindDialog1Find(); // the find dialog's "Найти далее"
    void Memo6Enter();      // focus enters a list: MemoFocused 1..5
    void Memo7Enter();
    void Memo8Enter();
    void Memo9Enter();
    void Memo1Enter();

    // ---- Search and results (tab "Результаты поиска") ----
    void BitBtn8Click();    // "Поиск"
    void BitBtn15Click();   // "Открыть" results
    void BitBtn5Click();    // "Сохранить" results
    void BitBtn18Click();   // "Очистить" results
    void BitBtn6Click();    // "Назад", "Предыдущая запись"
    void BitBtn7Click();    // "Далее", "Следующая запись"
    void N29Click();        // "Первая запись"
    void N30Click();        // "Последняя запись"
    // The current result's passage in the fragment window: runs
    // showFragment when the fragment view has plugged itself in.
    void StringGrid2DblClick();

    // ---- Hooks for the windows built elsewhere ----
    // The fragment view: shows the results grid's current row, and tells
    // whether its window is open (the line-break option refreshes it then).
    std::function<void()> showFragment;
    std::function<bool()> fragmentVisible;
    // The word-list composer: shown modally with the text of query list
    // KEYWORDS_FIELD; its "Применить" calls setQueryListText(KEYWORDS_FIELD, ...).
    std::function<void(const QString &text)> showComposer;

    // ---- Access for the other parts of the program ----
    common::DocumentList &documentList() { return *documents_; }
    common::DocumentRows documentRows() const;
    void setDocumentRows(const common::DocumentRows &rows);   // replaces the list
    platform::GridAdapter &resultsGrid() { return *results_; }
    ResultsCommands &resultsCommands() { return *resultsCommands_; }
    // Query list 1 required, 2 desired, 3 undesired, 4 excluding, 5 ignored.
    QPlainTextEdit *queryMemo(int field) const;
    QString queryListText(int field) const;             // CR LF breaks
    void setQueryListText(int field, const QString &text);
    QLabel *statusPanel(int index) const;                // panels 0..5
    bool deleteUnnecessaryLineBreaks() const;            // N23 ticked

    // Widgets, by the names the documentation uses.
    QTabWidget *PageControl1;
    QTableWidget *StringGrid1;
    QTableWidget *StringGrid2;
    QComboBox *blockSizeBox;
    QCheckBox *CheckBox1;
    QGroupBox *GroupBox1;  // "Параметры поиска"
    QGroupBox *GroupBox2;  // "Обязательные (n)"
    QGroupBox *GroupBox3;  // "Желательные (n)"
    QGroupBox *GroupBox4;  // "Нежелательные (n)"
    QGroupBox *GroupBox5;  // "Исключающие (n)"
    QGroupBox *GroupBox6;  // "Игнорируемые (n)"
    QPlainTextEdit *Memo6;
    QPlainTextEdit *Memo7;
    QPlainTextEdit *Memo8;
    QPlainTextEdit *Memo9;
    QPlainTextEdit *Memo1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4, *BitBtn5, *BitBtn6, *BitBtn7, *BitBtn8,
        *BitBtn9, *BitBtn10, *BitBtn11, *BitBtn12, *BitBtn13, *BitBtn14, *BitBtn15, *BitBtn17,
        *BitBtn18, *BitBtn19, *BitBtn20, *BitBtn21, *BitBtn22, *BitBtn23, *BitBtn24, *BitBtn25,
        *BitBtn26;
    QMenu *PopupMenu2;       // the document grid's context menu
    QMenu *PopupMenu1;       // the results grid's context menu
    QAction *N14;            // "Выход"
    QAction *N23;            // "Удалять ненужные переносы строк"
    QAction *N75;            // "Найти"
    QAction *N4;             // "Справка"
    QAction *N6;             // "Сетевая справка (обновляется)"
    QAction *N8;             // "О программе"
    QAction *SaveFragmentItem;  // "Сохранить отрывок" (bound by the fragment view)
    QAction *CopyFragmentItem;  // "Копировать отрывок в буфер обмена"
    QTimer *Timer2;
    platform::FindDialog *FindDialog1;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDocumentsTab(QWidget *page);
    void buildQueryTab(QWidget *page);
    void buildResultsTab(QWidget *page);
    void buildMenus();
    void buildStatusBar();
    void readSettingsFile();
    void startEngine();
    void openComposer(int field);
    QString currentDocumentPath() const;

    std::unique_ptr<common::DocumentList> documents_;
    std::unique_ptr<platform::GridAdapter> results_;
    std::unique_ptr<ResultsCommands> resultsCommands_;
    QLabel *panels_[6] = {};
    QString curPath_;
    bool exitRequested_ = false;  // "Выход": the window goes without its close query
    QString queryOpenName_;
    QString querySaveName_;
};

}  // namespace marlowick
