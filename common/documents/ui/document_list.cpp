/*
 * Implements the commands of a document list grid and acts as the SizeColumn that a SizeFiller
 * reads. Row 0 sits above the documents, and document index i is grid row i + 1, in the columns
 * number, path, type and size. The empty list keeps one blank row, so a row count of 2 means one
 * document or none. Each command that drops, reorders or replaces rows increments generation_, so
 * a running filler notices the change. Adding rows restarts the filler instead. The filler is
 * owned through filler_ and mirrored into fillerSlot_.
 */
#include "common/documents/ui/document_list.h"

#include "common/folders.h"
#include "common/strings.h"
#include "common/documents/file_list.h"
#include "common/documents/ui/folder_picker.h"
#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "platform/thread_helpers.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/grid_adapter.h"
#include "platform/ui/message_boxes.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>

namespace common {

QString noFilesText() {
    return QStringLiteral("Нет файлов!");
}

QString emptyFileListText() {
    return QStringLiteral("Пустой список файлов!");
}

QString fileNotFoundText(const QString &path) {
    return QStringLiteral("Не найден файл: ") + path;
}

QString cannotOpenText(const QString &path) {
    return QStringLiteral("Не удалось открыть файл: ") + path;
}

QString cannotWriteText(const QString &path) {
    return QStringLiteral("Не удалось записать файл: ") + path;
}

// Shifting kMaxFileListBytes right by 20 gives whole megabytes and drops any remainder; the line
// limit is shown with grouped digits.
QString refusedFileListText(const QString &path) {
    return QStringLiteral("Список файлов %1 не открыт: программа открывает списки файлов размером до %2 МБ и "
                          "не длиннее %3 строк.")
        .arg(path, QString::number(kMaxFileListBytes >> 20), groupDigits(kMaxFileListLines));
}

QString refusedPathsText(const QStringList &paths) {
    // Shown one to a line, each tab as "→" and each line break as "↵".
    constexpr int kShown = 20;
    // The singular text is used for exactly one path, and the plural text with the count
    // otherwise.
    QString text = paths.size() == 1
                       ? QStringLiteral("Файл не добавлен в список: в его имени есть табуляция или перевод "
                                        "строки, а их нельзя сохранить в списке файлов.")
                       : QStringLiteral("Файлы не добавлены в список (%1): в их именах есть табуляция или "
                                        "перевод строки, а их нельзя сохранить в списке файлов.")
                             .arg(paths.size());
    for (const QString &path : paths.mid(0, kShown)) {
        QString shown = path;
        shown.replace(u'\t', QChar(0x2192)).replace(u'\r', QChar(0x21B5)).replace(u'\n', QChar(0x21B5));
        text += u'\n' + shown;
    }
    // With 23 refused paths, 20 are listed and this line counts the remaining 3.
    if (paths.size() > kShown) text += QStringLiteral("\n… и ещё %1").arg(paths.size() - kShown);
    return text;
}

namespace {

QList<QStringList> toGridRows(const DocumentRows &rows) {
    QList<QStringList> out;
    out.reserve(rows.size());
    // Each grid row takes the columns in the order path, type, size.
    for (const DocumentRow &r : rows) out.append({r.path, r.type, r.size});
    return out;
}

}  // namespace

DocumentList::DocumentList(QTableWidget *table, QWidget *dialogParent, SizeFiller **fillerSlot)
    : grid_(std::make_unique<platform::GridAdapter>(table, platform::GridAdapter::SelectRows)),
      parent_(dialogParent),
      fillerSlot_(fillerSlot) {}

DocumentList::~DocumentList() {
    // The filler reads this list; it must be gone first. Should it not end in
    // time it is left running without its object being destroyed.
    if (filler_ && !stopFiller(5000)) return;
    setFiller(nullptr);
}

void DocumentList::setupColumns() {
    grid_->setHeaders({QStringLiteral("№"), QStringLiteral("Файл"), QStringLiteral("Тип"), QStringLiteral("Размер")});
    grid_->setColumnWidths({50, 500, 60, 100});
}

bool DocumentList::isEmpty() const {
    return grid_->isEmpty();
}

DocumentRows DocumentList::rows() const {
    DocumentRows out;
    // The blank row of the empty list is not returned, so the result is empty.
    if (isEmpty()) return out;
    const int n = grid_->rowCount();
    out.reserve(n - 1);
    // Grid row r becomes document index r - 1; column 0, the number, is not read.
    for (int r = 1; r < n; ++r) out.append({grid_->cell(1, r), grid_->cell(2, r), grid_->cell(3, r)});
    return out;
}

void DocumentList::setRows(const DocumentRows &rows) {
    grid_->setRows(toGridRows(rows));
    // Rows may have moved, so a running filler must look at the list again.
    ++generation_;
}

void DocumentList::addPaths(const QStringList &paths) {
    QStringList storable;
    QStringList refused;
    storable.reserve(paths.size());
    for (const QString &path : paths) (isStorablePath(path) ? storable : refused).append(path);
    // All refused paths share one message, which is shown before anything is added.
    if (!refused.isEmpty()) platform::showMessage(refusedPathsText(refused), parent_);
    // With nothing to add, the filler is left as it is.
    if (storable.isEmpty()) return;
    grid_->appendRows(toGridRows(rowsForPaths(storable)));
    // The new rows have empty sizes, so a fresh filler starting from the top measures them.
    restartFiller();
}

void DocumentList::addFiles(const QString &filter, bool mustExist) {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::OpenMany;
    request.filter = filter;
    const platform::FileDialogResult result = platform::runFileDialog(parent_, request);
    if (!result.accepted) return;
    QStringList files;
    for (const QString &file : result.files)
        if (!mustExist || QFileInfo::exists(file)) files.append(file);
    addPaths(files);
}

void DocumentList::addFolder(FolderPicker &dialog) {
    dialog.runModal();
    // The hidden check box is the only sign that the user confirmed.
    if (!dialog.confirmedBox_->isChecked()) return;
    QStringList files;
    common::filesInFolder(dialog.directory(), dialog.maskEdit_->text(), true, false, files);
    // An empty folder, or one with no matching file, adds nothing and shows no message.
    if (files.isEmpty()) return;
    addPaths(files);
}

bool DocumentList::removeSelected() {
    const int top = grid_->selectionTop();
    const int bottom = grid_->selectionBottom();
    // The selected rows plus row 0 equal the row count only when every document is selected. For
    // example, rows 1..3 of a four-row grid give 3 + 1 = 4, so the list is cleared.
    if (bottom - top + 1 + 1 == grid_->rowCount()) {
        clear();
        return true;
    }
    grid_->deleteRows(top, bottom);
    // Rows after the removed ones shift up, so the filler's pending write has to be checked again.
    ++generation_;
    return false;
}

void DocumentList::clear() {
    grid_->clear();
    ++generation_;
}

void DocumentList::sort(DocumentSort by) {
    // Two grid rows hold one document or the blank row, so there is nothing to reorder.
    if (grid_->rowCount() == 2) return;
    DocumentRows all = rows();
    sortRows(all, by);
    // setRows bumps the generation, and the running filler then walks the reordered rows from the
    // top.
    setRows(all);
}

void DocumentList::reverse() {
    if (grid_->rowCount() == 2) return;
    DocumentRows all = rows();
    reverseRows(all);
    setRows(all);
}

bool DocumentList::save() {
    if (isEmpty()) {
        platform::showMessage(noFilesText(), parent_);
        return false;
    }
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.filter = fileListFilter();
    request.fileName = saveName_;
    // savedName lets the dialog apply the list extension to the chosen name.
    request.savedName = [](const QString &chosen, int) { return withFileListExtension(chosen); };
    const platform::FileDialogResult result = platform::runFileDialog(parent_, request);
    if (!result.accepted) return false;
    // The extension is applied to the result as well, and the name is kept for the next save
    // dialog.
    saveName_ = withFileListExtension(result.fileName());
    return saveTo(saveName_);
}

bool DocumentList::saveTo(const QString &fileName) {
    // The grid's own rows, empty row included, exactly as they stand.
    DocumentRows all;
    for (int r = 1; r < grid_->rowCount(); ++r) all.append({grid_->cell(1, r), grid_->cell(2, r), grid_->cell(3, r)});
    // saveName_ has already been updated, even if this write fails.
    if (!platform::writeFileAtomically(fileName, encodeFileList(all))) {
        platform::showMessage(cannotWriteText(fileName), parent_);
        return false;
    }
    return true;
}

bool DocumentList::open() {
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.filter = fileListFilter();
    request.fileName = openName_;
    const platform::FileDialogResult result = platform::runFileDialog(parent_, request);
    if (!result.accepted) return false;
    openName_ = result.fileName();
    return openFrom(openName_);
}

bool DocumentList::openFrom(const QString &fileName) {
    QByteArray bytes;
    // The limits are passed to the reader, which reports an oversized file as TooLarge or
    // TooManyLines.
    switch (platform::readListFile(fileName, &bytes, kMaxFileListBytes, kMaxFileListLines)) {
    case platform::ReadFailure::None:
        break;
    case platform::ReadFailure::TooLarge:
    case platform::ReadFailure::TooManyLines:
        platform::showMessage(refusedFileListText(fileName), parent_);
        return false;
    // Every other read failure gets the generic open message.
    default:
        platform::showMessage(cannotOpenText(fileName), parent_);
        return false;
    }
    const DocumentRows lines = parseFileList(bytes);
    // An empty list file leaves the current rows untouched and returns false.
    if (lines.isEmpty()) {
        platform::showMessage(emptyFileListText(), parent_);
        return false;
    }
    DocumentRows found;
    for (const DocumentRow &line : lines) {
        // Only a regular file (or a link to one) is a document; a folder is not.
        if (!line.path.isEmpty() && QFileInfo(line.path).isFile()) found.append(line);
        else platform::showMessage(fileNotFoundText(line.path), parent_);
    }
    // If no line named an existing file, found is empty and the list goes to its empty state, yet
    // the result is true.
    setRows(found);
    restartFiller();
    return true;
}

DocumentList::Status DocumentList::status() const {
    Status s;
    if (isEmpty()) return s;
    // The row count minus row 0; isEmpty has already handled the blank-row case.
    s.files = grid_->rowCount() - 1;
    s.filesText = QStringLiteral("Файлов: ") + common::groupDigits(s.files);
    const int top = grid_->selectionTop();
    const int bottom = grid_->selectionBottom();
    // A single selected row shows no selection count.
    if (top != bottom) s.selectedText = QStringLiteral("Выделено: ") + common::groupDigits(bottom - top + 1);
    const DocumentRows all = rows();
    // With one row selected, all rows are summed. Otherwise grid rows top..bottom become document
    // indexes top-1..bottom-1; for example, grid rows 2 to 4 sum indexes 1 to 3.
    const qint64 sum = top == bottom ? totalSize(all, 0, int(all.size()) - 1) : totalSize(all, top - 1, bottom - 1);
    s.sizeText = QStringLiteral("Суммарный размер: ") + common::groupDigits(sum);
    return s;
}

void DocumentList::setFiller(SizeFiller *filler) {
    // This is reached only with no filler or after stopFiller succeeded, because the previous
    // filler is deleted here.
    delete filler_;
    filler_ = filler;
    if (fillerSlot_) *fillerSlot_ = filler;
}

void DocumentList::restartFiller() {
    // If the old filler does not stop, no new one is started.
    if (filler_ && !stopFiller(-1)) return;
    // Built without a reader, the filler measures with readableFileSize.
    setFiller(new SizeFiller(this));
    filler_->start();
}

bool DocumentList::stopFiller(int timeoutMs) {
    if (!filler_) return true;
    if (filler_->isRunning()) {
        filler_->requestInterruption();
        // The wait serves the filler's calls, whose steps are posted to this GUI thread; false
        // means the timeout passed with the filler still running.
        if (!platform::waitServingCalls(filler_, timeoutMs)) return false;
    }
    return true;
}

int DocumentList::documentCount() const {
    // The empty state still has one blank grid row, which is not a document.
    return isEmpty() ? 0 : grid_->rowCount() - 1;
}

QString DocumentList::documentPath(int index) const {
    return grid_->cell(1, index + 1);
}

QString DocumentList::documentSize(int index) const {
    return grid_->cell(3, index + 1);
}

void DocumentList::setDocumentSize(int index, const QString &size) {
    // Writes column 3 of grid row index + 1; the generation is left unchanged.
    grid_->setCell(3, index + 1, size);
}

}  // namespace common
