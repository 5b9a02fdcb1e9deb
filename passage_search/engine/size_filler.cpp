/*
 * FindEncoding is a thread that fills the empty size cells of the document list one at a time. Its
 * run loop calls Prepare through runOnMainThread to find the next row with an empty size. It then
 * measures that file on the worker thread and calls Show through runOnMainThread to write the
 * size. CurPos, CurFileName, FileSize and AllItems carry state between these steps. A generation
 * number read from the column makes scanning restart at row 0 whenever the list has changed.
 */
#include "passage_search/engine/size_filler.h"

#include "passage_search/engine/document_rows.h"

#include "common/folders.h"
#include "platform/thread_helpers.h"


namespace marlowick {

qint64 readableFileSize(const QString &path) {
    const qint64 size = common::fileSize(path);
    // An unreadable file's negative size is shown as 0.
    return size < 0 ? 0 : size;
}

FindEncoding::FindEncoding(SizeColumn *column, SizeReader sizeOf)
    : column_(column), sizeOf_(std::move(sizeOf)) {
    // An empty reader falls back to readableFileSize.
    if (!sizeOf_) sizeOf_ = readableFileSize;
}

FindEncoding::~FindEncoding() = default;

void FindEncoding::onGuiThread(void (FindEncoding::*step)()) {
    platform::runOnMainThread([this, step] { (this->*step)(); });
}

void FindEncoding::run() {
    CurPos = 0;
    while (!isInterruptionRequested()) {
        onGuiThread(&FindEncoding::Prepare);
        // Prepare leaves CurPos equal to AllItems when no row still needs a size, which ends the
        // thread.
        if (CurPos >= AllItems) break;
        FileSize = sizeOf_(CurFileName);
        // Checked again after the possibly slow measurement, so a stop request skips writing the
        // size.
        if (isInterruptionRequested()) break;
        onGuiThread(&FindEncoding::Show);
    }
}

void FindEncoding::Prepare() {
    const quint64 generation = column_->listGeneration();
    // On the first call, or after the list has changed, the scan starts again at row 0.
    if (!haveGeneration_ || generation != generation_) {
        generation_ = generation;
        haveGeneration_ = true;
        CurPos = 0;
    }
    AllItems = column_->documentCount();
    while (CurPos < AllItems) {
        // Rows that already show a size are skipped.
        if (column_->documentSize(CurPos).isEmpty()) {
            CurFileName = column_->documentPath(CurPos);
            return;
        }
        ++CurPos;
    }
}

void FindEncoding::Show() {
    const bool sameRow = column_->listGeneration() == generation_ && CurPos < column_->documentCount() &&
                         column_->documentPath(CurPos) == CurFileName;
    // Clearing haveGeneration_ makes the next Prepare rescan from row 0, and the size just
    // measured is dropped.
    if (!sameRow) {
        // The list changed under us: measure again from the top.
        haveGeneration_ = false;
        return;
    }
    column_->setDocumentSize(CurPos, sizeText(FileSize));
    // The next Prepare continues from the row after the one just filled.
    ++CurPos;
}

}  // namespace marlowick
