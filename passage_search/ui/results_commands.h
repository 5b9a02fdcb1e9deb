#pragma once
#include "common/documents/document_rows.h"
#include "passage_search/engine/results_table.h"

#include <QString>
#include <QStringList>

#include <functional>

class QMenu;
class QWidget;

namespace platform {
class GridAdapter;
}

// The commands of the results tab "Результаты поиска": moving through the
// rows, saving and opening ".result" files (with their ".wordslist"
// companion, which holds the session's result words), clearing, and the grid's
// context menu. Each command works on the grid's current row; the table logic
// itself is in results_table.h.
namespace marlowick {

class ResultsCommands {
public:
    struct Window {
        QWidget *window = nullptr;                       // parent of dialogs and messages
        platform::GridAdapter *results = nullptr;        // the results grid
        std::function<void()> showCurrentResult;         // the grid's double-click action
        std::function<common::DocumentRows()> documents;         // the document list ...
        std::function<void(const common::DocumentRows &)> setDocuments;  // ... and replacing it
        QStringList *resultWords = nullptr;              // the ".wordslist" companion's words
    };

    explicit ResultsCommands(Window window);

    void previousRecord();   // "Назад", "Предыдущая запись"
    void nextRecord();       // "Далее", "Следующая запись"
    void firstRecord();      // "Первая запись"
    void lastRecord();       // "Последняя запись"
    void open();             // "Открыть", "Открыть результаты"
    void save();             // "Сохранить", "Сохранить результаты"
    void clear();            // "Очистить", "Очистить результаты", "Очистить таблицу"

    void openInAssociatedProgram();   // "Открыть в связанном приложении"
    void showInFileManager();         // "Показать в проводнике"
    void copyFullPath();              // "Копировать в буфер обмена полный путь"
    void copyFileName();              // "... имя файла"
    void copyFolderName();            // "... название каталога"
    void deleteRecord();              // "Удалить запись из результатов поиска"
    void deleteFileFromResults();     // "Удалить файл из результатов поиска"
    void deleteFileEverywhere();      // "Удалить файл из списка файлов и результатов поиска"
    void sort(ResultSort by);         // the nine sorts
    void reverse();                   // "Обратный порядок"

    // The grid's context menu with every item above in its groups.
    QMenu *createContextMenu(QWidget *parent);

    // The last name used by the save dialog.
    QString lastFileName() const { return lastFileName_; }

private:
    ResultRows rows() const;
    void setRows(const ResultRows &rows);
    QString currentPath() const;

    Window w_;
    QString lastFileName_;
};

QString emptyResultsText();   // "Таблица результатов пуста!"
QString emptyFileText();      // "Пустой файл!"

}  // namespace marlowick
