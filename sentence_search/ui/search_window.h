#pragma once
#include "sentence_search/engine/sentence_list.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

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
// The constructor runs the program's start-up (program folder, the temporary
// folder and instance lock shared with Marlowick, the converter).
namespace quenmoor {

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(const QString &curPath, QWidget *parent = nullptr);
    ~TForm1() override;

    void N3Click();        // "Открыть список предложений"
    void N4Click();        // "Подготовить список предложений"
    void N7Click();        // "Выход"
    void BitBtn10Click();  // "Поиск"
    void Memo2Click();     // a click into the results
    void closeSentenceList();    // "Закрыть список предложений"
    void clearConditions();      // "Очистить": the three condition fields
    void copyCurrentSentence();  // "Копировать в буфер обмена"
    void openHelp();             // "Справка"
    void openOnlineHelp();       // "Сетевая справка (обновляется)"
    void showAbout();            // "О программе"

    // Loads a sentence list (the open dialog's part of N3Click), showing what
    // the load reports.
    void loadSentenceList(const QString &path);
    const SentenceList &sentenceList() const { return sentences_; }
    // The sentences of the last search, as listed in Memo2.
    const QStringList &foundSentences() const { return found_; }

    QTabWidget *PageControl1;
    QWidget *TabSheet1;  // "Условия поиска"
    QWidget *TabSheet2;  // "Результаты"
    QLineEdit *Edit1;    // beginning
    QPlainTextEdit *Memo1;  // words, one per line
    QCheckBox *CheckBox1;   // "Учитывать порядок слов"
    QLineEdit *Edit2;    // end
    QPushButton *BitBtn10;  // "Поиск"
    QPushButton *saveQueryButton;   // "Сохранить запрос" (hidden: no query file exists)
    QPushButton *openQueryButton;   // "Открыть запрос" (hidden)
    QPushButton *clearButton;       // "Очистить"
    QPlainTextEdit *Memo2;  // results, one per line
    QPlainTextEdit *Memo3;  // the current sentence
    QSplitter *Splitter1;
    QPushButton *copyButton;        // "Копировать в буфер обмена"
    QStatusBar *StatusBar1;

    QAction *N3;
    QAction *N4;
    QAction *N7;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    void buildConditionsTab();
    void buildResultsTab();

    SentenceList sentences_;
    QStringList found_;
};

// Texts of the search.
QString noListText();        // "Сначала выберите список предложений"
QString noConditionsText();  // "Укажите условия поиска"
QString nothingFoundText();  // "По вашему запросу ничего не найдено"
QString foundText(int count);  // "Найдено записей: " + count

}  // namespace quenmoor
