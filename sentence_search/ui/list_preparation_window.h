#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QLabel;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QTimer;

namespace common {
class DocumentList;
class DocumentProgressDialog;
class FolderPicker;
class SourceViewer;
}  // namespace common

// "Подготовка списка предложений": the documents a sentence list is built
// from, in the document list grid shared with Marlowick ("№", "Файл", "Тип", "Размер") with
// its ".filelist" files and size filler. Unlike Marlowick's list, the columns
// can be dragged into another order but not resized (the commands read the
// cells by their own column, wherever it is shown), there is no context menu,
// the add-files dialog has no filter, clearing leaves the viewer's text alone,
// and a double click shows the document only when it exists, always with its
// line breaks repaired. "Создать список предложений" builds the list on a
// worker thread under the progress dialog and then closes this window, which
// keeps its documents for the next time.
namespace quenmoor {

class ProgramState;

class ListPreparationWindow : public QDialog {
    Q_OBJECT
public:
    // viewer shows a document on a double click; progress is shown while a
    // list is built. Both belong to the caller and outlive this window.
    ListPreparationWindow(ProgramState &state, common::SourceViewer *viewer,
                          common::DocumentProgressDialog *progress, QWidget *parent = nullptr);
    ~ListPreparationWindow() override;

    void addFolder();           // "Добавить каталог"
    void addFiles();            // "Добавить файлы"
    void removeSelected();      // "Удалить из списка", "Удалить файлы из списка"
    void clearList();           // "Очистить список"
    void openList();            // "Открыть список"
    void saveList();            // "Сохранить список"
    void closeWindow();         // "Закрыть"
    void createSentenceList();  // "Создать список предложений", "Список предложений" > "Создать"
    void showCurrentDocument(); // a double click on the grid
    void updateStatus();        // status bar, every second

    // The build after the save dialog: fileName already has its extension.
    void buildSentenceList(const QString &fileName);
    // The path cells of rows 1..RowCount-1 (the empty list gives one "").
    QStringList documentPaths() const;

    common::DocumentList &documentList() { return *documents_; }
    common::FolderPicker *folderPicker() const { return folderPicker_; }

    QMenuBar *menuBar_;
    QTableWidget *grid_;
    QPushButton *addFolderButton_;
    QPushButton *addFilesButton_;
    QPushButton *removeButton_;
    QPushButton *clearButton_;
    QPushButton *createButton_;
    QStatusBar *statusBar_;
    QLabel *statusPanels_[4];
    QTimer *statusTimer_;

private:
    ProgramState &state_;
    common::SourceViewer *viewer_;
    common::DocumentProgressDialog *progress_;
    common::FolderPicker *folderPicker_;
    std::unique_ptr<common::DocumentList> documents_;
};

// The build progress dialog's caption at rest: "Создание списка предложений".
QString buildCaption();

// Waits until the list builder has finished, serving its calls, with a wait
// cursor. Returns at once when none runs. Everything that uses the converter
// on the GUI thread, or reads a list file the builder may still be writing,
// calls this first.
void waitForBuilder(ProgramState &state);

}  // namespace quenmoor
