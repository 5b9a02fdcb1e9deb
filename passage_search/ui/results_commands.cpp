/*
 * Carries out the results grid's commands for a window given as a Window of parent widget, grid
 * adapter, callbacks and the shared result-word list. Records are grid rows 1 to rowCount−1:
 * navigation, clamping and the empty-table check all keep to that range. Commands that change the
 * table copy the grid's rows, edit the copy with the results_table functions and write it back
 * through setRows, which keeps the selection at the same index. Opening a table also sets or
 * clears the companion word list, and saving writes that list beside the table. The context menu
 * binds each command to an item.
 */
#include "passage_search/ui/results_commands.h"

#include "common/folders.h"
#include "passage_search/engine/result_file.h"
#include "platform/regular_file.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/grid_adapter.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/shell.h"

#include <QFileInfo>
#include <QMenu>
#include <QUrl>

namespace marlowick {

QString emptyResultsText() {
    return QStringLiteral("Таблица результатов пуста!");
}

QString emptyFileText() {
    return QStringLiteral("Пустой файл!");
}

ResultsCommands::ResultsCommands(Window window) : w_(std::move(window)) {}

ResultRows ResultsCommands::rows() const {
    return w_.results->rows();
}

void ResultsCommands::setRows(const ResultRows &rows) {
    const int row = w_.results->currentRow();
    w_.results->setRows(rows);
    // The same row index is kept, clamped to 1..rowCount−1. For example, current row 7 with 5 rows
    // left becomes row 4. The index is kept, not the record, so after a sort the selection points
    // at whichever record moved there.
    w_.results->setCurrentRow(qBound(1, row, w_.results->rowCount() - 1));
}

QString ResultsCommands::currentPath() const {
    // The file path of a record is column 1 of its row.
    return w_.results->cell(1, w_.results->currentRow());
}

void ResultsCommands::previousRecord() {
    const int row = previousResultRow(w_.results->currentRow());
    // previousResultRow and nextResultRow return a negative row when there is no row to move to;
    // the selection then stays and only a beep sounds.
    if (row < 0) {
        platform::beep(platform::BeepKind::Exclamation);
        return;
    }
    w_.results->setCurrentRow(row);
}

void ResultsCommands::nextRecord() {
    const int row = nextResultRow(w_.results->currentRow(), w_.results->rowCount());
    if (row < 0) {
        platform::beep(platform::BeepKind::Exclamation);
        return;
    }
    w_.results->setCurrentRow(row);
}

void ResultsCommands::firstRecord() {
    w_.results->setCurrentRow(1);
}

void ResultsCommands::lastRecord() {
    w_.results->setCurrentRow(w_.results->rowCount() - 1);
}

void ResultsCommands::open() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.filter = resultFileFilter();
    const platform::FileDialogResult answer = platform::runFileDialog(w_.window, request);
    if (!answer.accepted) return;
    const QString path = answer.fileName();
    QByteArray bytes;
    QString error;
    // Size and line limits refuse large files with a message. Any other failure shows the error
    // text that readListFile filled in.
    switch (platform::readListFile(path, &bytes, kMaxResultFileBytes, kMaxResultRows, &error)) {
    case platform::ReadFailure::None:
        break;
    case platform::ReadFailure::TooLarge:
    case platform::ReadFailure::TooManyLines:
        platform::showMessage(refusedResultFileText(path), w_.window);
        return;
    default:
        platform::showError(error, w_.window);
        return;
    }
    const ResultRows rows = parseResultFile(bytes);
    // A table that parses to no rows leaves the grid and the word list exactly as they were.
    if (rows.isEmpty()) {
        platform::showMessage(emptyFileText(), w_.window);
        return;
    }
    w_.results->setRows(rows);
    w_.results->setCurrentRow(1);
    // The companion word list is read with its own limits. matchCompanion decides whether it
    // belongs to this table: a foreign list clears the words and warns, and a matching one
    // replaces them. A companion that exists but fails to read for a reason other than size keeps
    // the previous words.
    const QString companion = wordsListPath(path);
    if (QFileInfo::exists(companion)) {
        QByteArray words;
        switch (platform::readListFile(companion, &words, kMaxWordsListBytes, kMaxWordsListLines, &error)) {
        case platform::ReadFailure::None:
            if (matchCompanion(bytes, words) == CompanionMatch::Foreign) {
                // Neither that list nor the one before belongs to this table.
                w_.resultWords->clear();
                platform::showMessage(foreignCompanionText(companion), w_.window);
            } else {
                *w_.resultWords = parseWordsList(words);
            }
            break;
        case platform::ReadFailure::TooLarge:
        case platform::ReadFailure::TooManyLines:
            w_.resultWords->clear();
            platform::showMessage(refusedWordsListText(companion), w_.window);
            break;
        default:
            platform::showError(error, w_.window);
            break;
        }
    } else if (matchCompanion(bytes, std::nullopt) == CompanionMatch::Foreign) {
        w_.resultWords->clear();
        platform::showMessage(missingCompanionText(companion), w_.window);
    }
    // The first record is shown only after the word list is settled, so the display uses the words
    // belonging to this table.
    if (w_.showCurrentResult) w_.showCurrentResult();
}

void ResultsCommands::save() {
    // Refuses to save when the grid holds no record row, or when the first record's path cell is
    // empty.
    if (w_.results->cell(1, 1).isEmpty() || w_.results->rowCount() <= 1) {
        platform::showMessage(emptyResultsText(), w_.window);
        return;
    }
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.filter = resultFileFilter();
    request.fileName = lastFileName_;
    request.savedName = [](const QString &chosen, int) { return withResultExtension(chosen); };
    const platform::FileDialogResult answer = platform::runFileDialog(w_.window, request);
    if (!answer.accepted) return;
    // The returned name gets the extension again and becomes the next default, even if writing
    // later fails.
    const QString path = withResultExtension(answer.fileName());
    lastFileName_ = path;
    QString error;
    // The table and the current result words are written together; any error text from
    // saveResultFiles is shown.
    if (!saveResultFiles(path, rows(), *w_.resultWords, &error)) platform::showError(error, w_.window);
}

void ResultsCommands::clear() {
    w_.results->clear();
}

void ResultsCommands::openInAssociatedProgram() {
    const QString path = currentPath();
    // Acts only on an existing regular file; an empty path or a missing file does nothing and
    // shows no message.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    platform::openUrl(QUrl::fromLocalFile(path));
}

void ResultsCommands::showInFileManager() {
    const QString path = currentPath();
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    // Opens the containing folder rather than the file itself.
    platform::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

void ResultsCommands::copyFullPath() {
    platform::clipboard().setText(currentPath());
}

void ResultsCommands::copyFileName() {
    platform::clipboard().setText(common::fileNameOf(currentPath()));
}

void ResultsCommands::copyFolderName() {
    platform::clipboard().setText(common::folderOf(currentPath()));
}

void ResultsCommands::deleteRecord() {
    ResultRows all = rows();
    // Deletes by the current row index, while deleteFileFromResults matches rows by path.
    deleteResultRow(all, w_.results->currentRow());
    setRows(all);
}

void ResultsCommands::deleteFileFromResults() {
    ResultRows all = rows();
    deleteResultFile(all, currentPath());
    setRows(all);
}

void ResultsCommands::deleteFileEverywhere() {
    const QString path = currentPath();
    // The document list is edited only when both callbacks are set. The result rows lose the file
    // either way.
    if (w_.documents && w_.setDocuments) {
        common::DocumentRows documents = w_.documents();
        deleteListedDocument(documents, path);
        w_.setDocuments(documents);
    }
    ResultRows all = rows();
    deleteResultFile(all, path);
    setRows(all);
}

void ResultsCommands::sort(ResultSort by) {
    ResultRows all = rows();
    // A table of zero or one row is left untouched, so the grid is not rewritten and the selection
    // does not move.
    if (all.size() <= 1) return;
    sortResults(all, by);
    setRows(all);
}

void ResultsCommands::reverse() {
    ResultRows all = rows();
    if (all.size() <= 1) return;
    reverseResults(all);
    setRows(all);
}

QMenu *ResultsCommands::createContextMenu(QWidget *parent) {
    // The menu belongs to parent, and each action uses the menu as its context object. The lambdas
    // hold this, so this ResultsCommands must outlive the menu.
    auto *menu = new QMenu(parent);
    auto add = [&](const char *text, auto fn) {
        menu->addAction(QString::fromUtf8(text), menu, fn);
    };
    add("Открыть в связанном приложении", [this] { openInAssociatedProgram(); });
    menu->addSeparator();
    add("Показать в проводнике", [this] { showInFileManager(); });
    menu->addSeparator();
    add("Копировать в буфер обмена полный путь", [this] { copyFullPath(); });
    add("Копировать в буфер обмена имя файла", [this] { copyFileName(); });
    add("Копировать в буфер обмена название каталога", [this] { copyFolderName(); });
    menu->addSeparator();
    add("Удалить запись из результатов поиска", [this] { deleteRecord(); });
    add("Удалить файл из результатов поиска", [this] { deleteFileFromResults(); });
    add("Удалить файл из списка файлов и результатов поиска", [this] { deleteFileEverywhere(); });
    add("Очистить таблицу", [this] { clear(); });
    menu->addSeparator();
    add("Сортировка по имени", [this] { sort(ResultSort::Name); });
    add("Сортировка по типу", [this] { sort(ResultSort::Type); });
    add("Сортировка по рейтингу", [this] { sort(ResultSort::Rating); });
    menu->addSeparator();
    add("Сортировка по обязательным словоформам", [this] { sort(ResultSort::RequiredForms); });
    add("Сортировка по желательным словоформам", [this] { sort(ResultSort::DesiredForms); });
    add("Сортировка по нежелательным словоформам", [this] { sort(ResultSort::UndesiredForms); });
    menu->addSeparator();
    add("Сортировка по обязательным словам", [this] { sort(ResultSort::RequiredWords); });
    add("Сортировка по желательным словам", [this] { sort(ResultSort::DesiredWords); });
    add("Сортировка по нежелательным словам", [this] { sort(ResultSort::UndesiredWords); });
    menu->addSeparator();
    add("Обратный порядок", [this] { reverse(); });
    return menu;
}

}  // namespace marlowick
