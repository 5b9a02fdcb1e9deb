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
// out of it, "Применить" writes it into the query list the session's
// composerField names and closes. A click on a list loads it into the editor
// (ThematicListEditor, a child window the composer makes), a double click
// shows the editor; closing the composer closes the editor too.
namespace marlowick {

class MainWindow;
class ThematicListEditor;
struct SearchSession;

class WordListComposer : public QDialog {
    Q_OBJECT
public:
    WordListComposer(SearchSession &session, QWidget *parent = nullptr);
    ~WordListComposer() override;

    // Puts the query list's text into the working memo and runs the window
    // modally (refreshing the list names as it comes up).
    void showFor(const QString &queryListText);

    void refreshListNames();     // "Обновить": the list names again
    void loadCurrentList();      // the current list into the editor
    void showEditor();           // show the editor
    void addSelectedLists();     // "Добавить"
    void removeSelectedLists();  // "Удалить"
    void clearWorkingList();     // "Очистить"
    void apply();                // "Применить"
    void cancel();               // "Отмена"
    void closeEditor();          // closes the editor
    void fitGroups();            // left group: half the window less 10
    void refreshCaptions();      // the two group captions with their counts

    // What "Применить" writes to: query list `field` (1..5) gets the text.
    std::function<void(int field, const QString &text)> applyToQueryList;

    QString workingText() const;  // the working memo, CR LF breaks
    void setWorkingText(const QString &text);
    const QList<ThematicList> &lists() const { return lists_; }

    QGroupBox *listsGroup;  // "Тематические списки (n)"
    QGroupBox *wordsGroup;  // "Слова и словосочетания (n)"
    QListWidget *listNames;
    QPlainTextEdit *workingList;
    QSplitter *splitter;
    QPushButton *refreshButton;  // "Обновить"
    QPushButton *addButton;      // "Добавить"
    QPushButton *removeButton;   // "Удалить"
    QPushButton *clearButton;    // "Очистить"
    QPushButton *applyButton;    // "Применить"
    QPushButton *cancelButton;   // "Отмена"
    QTimer *captionTimer;
    ThematicListEditor *listEditor;  // "Тематический список"

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The lines of every selected list, in list order; false (after a
    // message) when one cannot be read.
    bool selectedLists(QList<QStringList> *contents);

    SearchSession &session_;
    QList<ThematicList> lists_;
};

// Plugs the composer into the main window's "Добавить" buttons: the composer
// opens for the list that the session's composerField names and applies to it.
void bindComposer(MainWindow &main, WordListComposer &composer);

}  // namespace marlowick
