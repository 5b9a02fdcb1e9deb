#pragma once
#include "sentence_search/engine/sentence_list.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabWidget;

// Quenmoor's search window: the conditions of a sentence search on the tab
// "Условия поиска" (beginning, words inside, end, word order), the sentences
// found on the tab "Результаты"; clicking a found sentence shows it alone and
// copies it. "Файл" opens a sentence list and the document list window from
// which lists are built.
//
// The window owns the program's other windows: the document list window,
// the build progress dialog and the About box are its children; the source
// viewer is a window of its own (so that the modal document list does not
// block it) that goes with this one.
namespace common {
class DocumentProgressDialog;
class SourceViewer;
class AboutBox;
}  // namespace common

namespace quenmoor {

class ListPreparationWindow;
class ProgramState;

class SearchWindow : public QMainWindow {
    Q_OBJECT
public:
    // state was made by the caller (the program's start-up) and outlives the window.
    explicit SearchWindow(ProgramState &state, QWidget *parent = nullptr);
    ~SearchWindow() override;

    void openSentenceList();     // "Открыть список предложений"
    void prepareSentenceList();  // "Подготовить список предложений"
    void quit();                 // "Выход"
    void runSearch();            // "Поиск"
    void showClickedSentence();  // a click into the results
    void closeSentenceList();    // "Закрыть список предложений"
    void clearConditions();      // "Очистить": the three condition fields
    void copyCurrentSentence();  // "Копировать в буфер обмена"
    void openHelp();             // "Справка"
    void openOnlineHelp();       // "Сетевая справка (обновляется)"
    void showAbout();            // "О программе"

    // Loads a sentence list (the open dialog's part of openSentenceList),
    // showing what the load reports.
    void loadSentenceList(const QString &path);
    const SentenceList &sentenceList() const { return sentences_; }
    // The sentences of the last search, as listed in resultsView_.
    const QStringList &foundSentences() const { return found_; }

    ListPreparationWindow *listWindow() const { return listWindow_; }
    common::DocumentProgressDialog *progressDialog() const { return progressDialog_; }
    common::SourceViewer *viewer() const { return viewer_.get(); }
    common::AboutBox *aboutBox() const { return aboutBox_; }
    // Deletes the source viewer ahead of the window.
    void closeViewer();

    QTabWidget *tabs_;
    QWidget *conditionsTab_;  // "Условия поиска"
    QWidget *resultsTab_;     // "Результаты"
    QLineEdit *beginningEdit_;
    QPlainTextEdit *wordsEdit_;  // one word per line
    QCheckBox *wordOrderBox_;    // "Учитывать порядок слов"
    QLineEdit *endEdit_;
    QPushButton *searchButton_;     // "Поиск"
    QPushButton *saveQueryButton_;  // "Сохранить запрос" (hidden: no query file exists)
    QPushButton *openQueryButton_;  // "Открыть запрос" (hidden)
    QPushButton *clearButton_;      // "Очистить"
    QPlainTextEdit *resultsView_;   // one found sentence per line
    QPlainTextEdit *sentenceView_;  // the current sentence
    QSplitter *splitter_;
    QPushButton *copyButton_;       // "Копировать в буфер обмена"
    QStatusBar *statusBar_;

    QAction *openListAction_;
    QAction *prepareListAction_;
    QAction *exitAction_;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    void buildConditionsTab();
    void buildResultsTab();

    ProgramState &state_;
    SentenceList sentences_;
    QStringList found_;
    std::unique_ptr<common::SourceViewer> viewer_;
    common::DocumentProgressDialog *progressDialog_;
    common::AboutBox *aboutBox_;
    ListPreparationWindow *listWindow_;
};

// The end of the program: stops the background threads (bounded wait,
// serving their calls), deletes the source viewer, and then, when every
// thread has stopped, the builder and the window with its children. When a
// thread still runs it may call into the windows: the window is then left
// as it is (the caller leaves it and the state to the end of the process)
// and the result is false.
bool closeProgram(ProgramState &state, std::unique_ptr<SearchWindow> &window);

// Texts of the search.
QString noListText();        // "Сначала выберите список предложений"
QString noConditionsText();  // "Укажите условия поиска"
QString nothingFoundText();  // "По вашему запросу ничего не найдено"
QString foundText(int count);  // "Найдено записей: " + count

}  // namespace quenmoor
