#pragma once
#include "passage_search/engine/thematic_lists.h"

#include <QDialog>
#include <QList>

#include <functional>

class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTimer;

// "Создание списка словоформ": the word-list composer that a query list's
// "Добавить" opens modally with that list's text. At the left the thematic
// lists under teamfilter (several may be selected); "Добавить" merges their
// entries into the working list at the right, "Удалить" takes their lines
// out of it, "Применить" writes it into the query list KEYWORDS_FIELD and
// closes. A click on a list loads it into the editor (TForm10), a double
// click shows the editor; closing the composer closes the editor too.
namespace marlowick {

class TForm1;

class TForm8 : public QDialog {
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);
    ~TForm8() override;

    // Puts the query list's text into the working memo and runs the window
    // modally (refreshing the list names as it comes up).
    void showFor(const QString &queryListText);

    void N1Click();           // "Обновить": the list names again
    void ListBox1Click();     // the current list into the editor
    void ListBox1DblClick();  // show the editor
    void BitBtn8Click();      // "Добавить"
    void BitBtn4Click();      // "Удалить"
    void BitBtn2Click();      // "Очистить"
    void BitBtn7Click();      // "Применить"
    void BitBtn1Click();      // "Отмена"
    void FormCloseQuery();    // closes the editor
    void FormResize();        // left group: half the window less 10
    void Timer1Timer();       // the two group captions with their counts

    // What "Применить" writes to: query list `field` (1..5) gets the text.
    std::function<void(int field, const QString &text)> applyToQueryList;

    QString workingText() const;  // the working memo, CR LF breaks
    void setWorkingText(const QString &text);
    const QList<ThematicList> &lists() const { return lists_; }

    QGroupBox *GroupBox1;  // "Тематические списки (n)"
    QGroupBox *GroupBox2;  // "Слова и словосочетания (n)"
    QListWidget *ListBox1;
    QPlainTextEdit *Memo1;
    QSplitter *Splitter1;
    QPushButton *BitBtn3;  // "Обновить"
    QPushButton *BitBtn8;  // "Добавить"
    QPushButton *BitBtn4;  // "Удалить"
    QPushButton *BitBtn2;  // "Очистить"
    QPushButton *BitBtn7;  // "Применить"
    QPushButton *BitBtn1;  // "Отмена"
    QTimer *Timer1;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The lines of every selected list, in list order; false (after a
    // message) when one cannot be read.
    bool selectedLists(QList<QStringList> *contents);

    QList<ThematicList> lists_;
};

// Plugs the composer into the main window's "Добавить" buttons: the composer
// opens for the list that KEYWORDS_FIELD names and applies to it.
void bindComposer(TForm1 &main);

}  // namespace marlowick
