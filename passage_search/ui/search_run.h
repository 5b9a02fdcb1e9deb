#pragma once
#include "common/documents/document_rows.h"

#include <QString>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QWidget;

namespace platform {
class GridAdapter;
}

namespace common {
class DocumentProgressDialog;
}

// The search button "Поиск" of the main window: the checks, the criteria
// filters, the worker and its progress dialog, and the delivery of the best
// passages into the results grid.
namespace marlowick {

struct SearchSession;

// What a search reads from and writes to the main window.
struct SearchWindow {
    SearchSession *session = nullptr;              // the dictionary, filters, table and worker
    QWidget *window = nullptr;                     // parent of the messages
    std::function<common::DocumentRows()> documents;       // the document list as it is now
    // Text of a query list: 0 required, 1 desired, 2 undesired, 3 excluding, 4 ignored.
    std::function<QString(int list)> listText;
    QCheckBox *ratingBox = nullptr;                // "Добавлять найденные "Обязательные слова" в рейтинг"
    QComboBox *blockSizeBox = nullptr;             // "Кол-во слов в блоке"
    QAction *repairOption = nullptr;               // "Удалять ненужные переносы строк"
    platform::GridAdapter *results = nullptr;      // the results grid
    std::function<void()> showCurrentResult;       // the results grid's double-click action
    std::function<void()> showResultsTab;          // switches to "Результаты поиска"
};

// Runs one search as the button does, in this order: no documents ->
// "Добавьте файлы в набор!"; required and desired lists both empty ->
// "Введите ключевые слова!"; required words alone tick the rating box; the
// dictionary still loading -> "Подождите пока инициализируется класс
// словофром!" (or, when it failed to load, "Не удалось загрузить словарь
// словоформ (words.zip)!"); then the block size from the combo box (clamped to
// 100..100000), a still-running worker stopped and waited for, the four
// filters rebuilt, and the worker started behind the modal progress dialog.
// Returns when the dialog has closed; after an abort the window stays
// disabled, with a busy cursor, until the worker has delivered its rows.
void startPassageSearch(const SearchWindow &window, common::DocumentProgressDialog &dialog);

// The messages of the checks.
QString noDocumentsText();
QString noKeywordsText();
QString dictionaryLoadingText();
QString dictionaryFailedText();

}  // namespace marlowick
