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

namespace common {
class AboutBox;
class DocumentList;
class DocumentProgressDialog;
class SourceViewer;
class FolderPicker;
}

// Marlowick's main window: three tabs ("Список файлов", "Условия поиска",
// "Результаты поиска"), the main menu, and a status bar refreshed once a
// second. Each handler is named for what the user sees it do and
// is a few lines over common::DocumentList (document list), the list file
// classes of marlowick_engine, and the search and results classes.
//
// Start-up (the private temporary folder and the instance lock,
// Marlowick.ini, the session's engine objects and the dictionary loader) is
// done by the constructor; createWindows makes the windows that belong to
// this one; closing by the close box or the system writes
// Marlowick.ini and lets the lock go, "Выход" only quits.
namespace marlowick {

class FoundFormsWindow;
class FragmentWindow;
class ResultsCommands;
class WordListComposer;
struct SearchSession;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // session.programFolder: the folder the program's data and settings lie
    // in. The session outlives the window.
    explicit MainWindow(SearchSession &session, QWidget *parent = nullptr);
    ~MainWindow() override;

    // Makes the windows that belong to this one, once, in this order: the
    // about box, the search progress dialog, the found-forms window, the
    // folder dialog, the word-list composer (with its thematic list editor),
    // the source viewer and the fragment window; and plugs in the fragment
    // window and the composer. Until then the progress dialog, the folder
    // dialog and the source viewer are made when first needed, and the
    // fragment and composer hooks do nothing.
    void createWindows();

    SearchSession &session() { return session_; }

    // ---- Window as a whole ----
    void refreshStatus();           // status bar and list captions, every second
    void fitColumns();              // widths of the query lists and grid column 1
    void saveSettingsOnClose();     // writes Marlowick.ini, releases the instance lock
    void exitProgram();             // "Выход"
    void lineBreakOptionToggled();  // "Удалять ненужные переносы строк"
    void openHelp();                // "Справка"
    void openOnlineHelp();          // "Сетевая справка (обновляется)"
    void showAbout();               // "О программе"

    // ---- Document list (tab "Список файлов") ----
    void addFiles();                 // "Добавить файлы"
    void addFolder();                // "Добавить каталог"
    void removeSelectedDocuments();  // "Удалить из списка"
    void clearDocumentList();        // "Очистить список", "Новый список файлов"
    void saveDocumentList();         // "Сохранить", "Сохранить список файлов"
    void openDocumentList();         // "Открыть", "Открыть список файлов"
    void showCurrentDocument();      // the current document's text in the source viewer
    void openInAssociatedApp();      // "Открыть в связанном приложении"
    void showInFileManager();        // "Показать в проводнике"
    void copyFullPath();             // "Копировать в буфер обмена полный путь"
    void copyFileName();             // "... имя файла"
    void copyFolderName();           // "... название каталога"
    void removeDocumentFromList();   // "Удалить файл из списка"
    void clearDocumentTable();       // "Очистить таблицу"
    void sortByName();               // "Сортировка по имени"
    void sortByType();               // "Сортировка по типу"
    void sortBySize();               // "Сортировка по размеру"
    void reverseOrder();             // "Обратный порядок"

    // ---- Query lists (tab "Условия поиска") ----
    void saveQuery();         // "Сохранить запрос"
    void openQuery();         // "Открыть запрос"
    void clearQueryLists();   // "Очистить" (the four criteria lists)
    void composeRequired();   // "Добавить" under required ... 
    void composeDesired();    // ... desired
    void composeUndesired();  // ... undesired
    void composeExcluding();  // ... excluding
    void composeIgnored();    // ... ignored
    void clearRequired();     // "Очистить" under required ...
    void clearDesired();
    void clearUndesired();
    void clearExcluding();
    void clearIgnored();         // ... ignored
    void showFindDialog();       // "Найти"
    void findNext();             // the find dialog's "Найти далее"
    void requiredListEntered();  // focus enters a list: the session's focusedList 1..5
    void desiredListEntered();
    void undesiredListEntered();
    void excludingListEntered();
    void ignoredListEntered();

    // ---- Search and results (tab "Результаты поиска") ----
    void runSearch();       // "Поиск"
    void openResults();     // "Открыть" results
    void saveResults();     // "Сохранить" results
    void clearResults();    // "Очистить" results
    void previousRecord();  // "Назад", "Предыдущая запись"
    void nextRecord();      // "Далее", "Следующая запись"
    void firstRecord();     // "Первая запись"
    void lastRecord();      // "Последняя запись"
    // The current result's passage in the fragment window: runs
    // showFragment when the fragment view has plugged itself in.
    void showCurrentResult();

    // ---- Hooks for the windows built elsewhere ----
    // The fragment view: shows the results grid's current row, and tells
    // whether its window is open (the line-break option refreshes it then).
    std::function<void()> showFragment;
    std::function<bool()> fragmentVisible;
    // The word-list composer: shown modally with the text of the query list
    // the session's composerField names; its "Применить" calls
    // setQueryListText(composerField, ...).
    std::function<void(const QString &text)> showComposer;

    // ---- Access for the other parts of the program ----
    common::DocumentList &documentList() { return *documents_; }
    common::DocumentRows documentRows() const;
    void setDocumentRows(const common::DocumentRows &rows);  // replaces the list
    platform::GridAdapter &resultsGrid() { return *results_; }
    ResultsCommands &resultsCommands() { return *resultsCommands_; }
    // Query list 1 required, 2 desired, 3 undesired, 4 excluding, 5 ignored.
    QPlainTextEdit *queryMemo(int field) const;
    QString queryListText(int field) const;  // CR LF breaks
    void setQueryListText(int field, const QString &text);
    QLabel *statusPanel(int index) const;      // panels 0..5
    bool deleteUnnecessaryLineBreaks() const;  // lineBreakItem ticked

    // Widgets the other parts of the program and the tests reach.
    QTabWidget *tabs;
    QTableWidget *documentTable;
    QTableWidget *resultTable;
    QComboBox *blockSizeBox;
    QCheckBox *ratingBox;
    QGroupBox *searchParameters;  // "Параметры поиска"
    QGroupBox *requiredGroup;     // "Обязательные (n)"
    QGroupBox *desiredGroup;      // "Желательные (n)"
    QGroupBox *undesiredGroup;    // "Нежелательные (n)"
    QGroupBox *excludingGroup;    // "Исключающие (n)"
    QGroupBox *ignoredGroup;      // "Игнорируемые (n)"
    QPlainTextEdit *requiredList;
    QPlainTextEdit *desiredList;
    QPlainTextEdit *undesiredList;
    QPlainTextEdit *excludingList;
    QPlainTextEdit *ignoredList;
    QPushButton *addFilesButton, *addFolderButton, *removeDocumentsButton, *clearListButton,
        *saveResultsButton, *previousButton, *nextButton, *searchButton, *clearQueryButton, *saveQueryButton,
        *addIgnoredButton, *clearIgnoredButton, *saveListButton, *openListButton, *openResultsButton,
        *openQueryButton, *clearResultsButton, *addRequiredButton, *clearRequiredButton, *addDesiredButton,
        *clearDesiredButton, *addUndesiredButton, *clearUndesiredButton, *addExcludingButton,
        *clearExcludingButton;
    QMenu *documentMenu;        // the document grid's context menu
    QMenu *resultsMenu;         // the results grid's context menu
    QAction *exitItem;          // "Выход"
    QAction *lineBreakItem;     // "Удалять ненужные переносы строк"
    QAction *findItem;          // "Найти"
    QAction *helpItem;          // "Справка"
    QAction *onlineHelpItem;    // "Сетевая справка (обновляется)"
    QAction *aboutItem;         // "О программе"
    QAction *SaveFragmentItem;  // "Сохранить отрывок" (bound by the fragment view)
    QAction *CopyFragmentItem;  // "Копировать отрывок в буфер обмена"
    QTimer *statusTimer;
    platform::FindDialog *findDialog;

    // The windows that belong to this one (its children); see createWindows.
    common::AboutBox *aboutBox = nullptr;
    common::DocumentProgressDialog *progressDialog = nullptr;  // search progress
    FoundFormsWindow *foundFormsWindow = nullptr;
    common::FolderPicker *folderPicker = nullptr;  // "Добавить каталог"
    WordListComposer *wordListComposer = nullptr;
    common::SourceViewer *sourceViewer = nullptr;  // source text
    FragmentWindow *fragmentWindow = nullptr;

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

    SearchSession &session_;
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
