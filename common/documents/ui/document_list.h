#pragma once
#include "common/documents/document_rows.h"
#include "common/documents/size_filler.h"

#include <QString>
#include <QStringList>

#include <memory>

class QTableWidget;
class QWidget;

namespace platform {
class GridAdapter;
}

// The commands of a document list grid ("№", "Файл", "Тип", "Размер"), as
// Marlowick's main window and Quenmoor's list window share them: adding files
// or a folder tree, removing, clearing, sorting, reversing, saving and
// opening ".filelist" files, the status counters, and the background filler
// of the size column. The windows' handlers stay one line each; what differs
// between the two programs (the add-files dialog's filter, what clearing also
// empties, how the viewer opens) stays in the windows.
namespace common {

class FolderPicker;

class DocumentList : public SizeColumn {
public:
    // fillerSlot, when given, always holds the current filler (the program's
    // own pointer to it). Messages and dialogs get dialogParent.
    DocumentList(QTableWidget *table, QWidget *dialogParent, SizeFiller **fillerSlot = nullptr);
    ~DocumentList() override;

    platform::GridAdapter &grid() { return *grid_; }
    const platform::GridAdapter &grid() const { return *grid_; }

    // Headers and widths: "№" 50, "Файл" 500, "Тип" 60, "Размер" 100.
    void setupColumns();

    bool isEmpty() const;
    // The document rows in grid order; empty for the empty list.
    DocumentRows rows() const;
    // Replaces every row (numbering column 0; no rows gives the empty state).
    // Counts as a change that moves rows for the size filler.
    void setRows(const DocumentRows &rows);
    // To be called after anything else rewrote or dropped rows of the grid.
    void rowsMoved() { ++generation_; }

    // Appends rows for the paths (after the last row, or in place of the empty
    // row) and restarts the size filler. Paths that a list file cannot hold
    // (TAB, CR or LF in them) are refused with one message naming them.
    void addPaths(const QStringList &paths);
    // The add-files dialog (several files; filter in the old form).
    void addFiles(const QString &filter, bool mustExist);
    // The folder-and-mask dialog, then every matching file of the tree.
    void addFolder(FolderPicker &dialog);
    // Removes the selected rows. With every row selected the list is cleared
    // instead, and the result is true (the window's "clear" may do more).
    bool removeSelected();
    // The empty state: two rows, every cell of row 1 empty.
    void clear();
    void sort(DocumentSort by);
    void reverse();
    // "Сохранить": "Нет файлов!" for an empty list, else the save dialog and
    // an atomic write. False when nothing was written.
    bool save();
    // "Открыть": the open dialog, then the rows of the file whose documents
    // exist ("Не найден файл: " for each other line). False when the list was
    // left unchanged.
    bool open();
    // The same without the dialogs' file choice (the file is given).
    bool saveTo(const QString &fileName);
    bool openFrom(const QString &fileName);

    // The three status-bar counters: "Файлов: n", "Выделено: n" (blank
    // unless several rows are selected) and "Суммарный размер: n" (of the
    // selected rows, or of all when one is selected), "" all three for an
    // empty list. files is the number of documents.
    struct Status {
        int files = 0;
        QString filesText;
        QString selectedText;
        QString sizeText;
    };
    Status status() const;

    // Stops the current filler (if any) and starts a new one from the top.
    void restartFiller();
    // Asks the filler to stop and waits for it at most timeoutMs, serving its
    // calls. True when no filler runs any more.
    bool stopFiller(int timeoutMs);
    SizeFiller *filler() const { return filler_; }

    // SizeColumn, for the filler (GUI thread).
    int documentCount() const override;
    QString documentPath(int index) const override;
    QString documentSize(int index) const override;
    void setDocumentSize(int index, const QString &size) override;
    quint64 listGeneration() const override { return generation_; }

    // The names the save and open dialogs remember.
    QString saveFileName() const { return saveName_; }
    QString openFileName() const { return openName_; }

private:
    void setFiller(SizeFiller *filler);

    std::unique_ptr<platform::GridAdapter> grid_;
    QWidget *parent_;
    SizeFiller **fillerSlot_;
    SizeFiller *filler_ = nullptr;
    quint64 generation_ = 0;
    QString saveName_;
    QString openName_;
};

QString noFilesText();          // "Нет файлов!"
QString emptyFileListText();    // "Пустой список файлов!"
QString fileNotFoundText(const QString &path);     // "Не найден файл: " + path
QString cannotOpenText(const QString &path);       // "Не удалось открыть файл: " + path
QString cannotWriteText(const QString &path);      // "Не удалось записать файл: " + path
// A list file beyond kMaxFileListBytes or kMaxFileListLines, which is not read.
QString refusedFileListText(const QString &path);
// The refusal of paths that a list file cannot hold, naming each of them.
QString refusedPathsText(const QStringList &paths);

}  // namespace common
