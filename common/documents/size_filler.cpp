/*
 * Fills the empty size cells of a document list from a background thread. run() posts findNextRow
 * and writeSize to the GUI thread through platform::runOnMainThread, and measures each file with
 * sizeOf_ between those two steps, off the GUI thread. row_, path_ and size_ carry the work from
 * one step to the next.
 */
#include "common/documents/size_filler.h"

#include "common/documents/document_rows.h"

#include "common/folders.h"
#include "platform/thread_helpers.h"


namespace common {

qint64 readableFileSize(const QString &path) {
    const qint64 size = common::fileSize(path);
    // A negative size from common::fileSize is reported as 0.
    return size < 0 ? 0 : size;
}

SizeFiller::SizeFiller(SizeColumn *column, SizeReader sizeOf)
    : column_(column), sizeOf_(std::move(sizeOf)) {
    if (!sizeOf_) sizeOf_ = readableFileSize;
}

SizeFiller::~SizeFiller() = default;

void SizeFiller::onGuiThread(void (SizeFiller::*step)()) {
    platform::runOnMainThread([this, step] { (this->*step)(); });
}

void SizeFiller::run() {
    row_ = 0;
    while (!isInterruptionRequested()) {
        onGuiThread(&SizeFiller::findNextRow);
        // findNextRow leaves row_ at rowCount_ when every row already has a size, which ends the
        // thread.
        if (row_ >= rowCount_) break;
        size_ = sizeOf_(path_);
        if (isInterruptionRequested()) break;
        onGuiThread(&SizeFiller::writeSize);
    }
}

void SizeFiller::findNextRow() {
    const quint64 generation = column_->listGeneration();
    // A new generation, or one that writeSize has dropped, restarts the walk at row 0.
    if (!haveGeneration_ || generation != generation_) {
        generation_ = generation;
        haveGeneration_ = true;
        row_ = 0;
    }
    rowCount_ = column_->documentCount();
    while (row_ < rowCount_) {
        if (column_->documentSize(row_).isEmpty()) {
            path_ = column_->documentPath(row_);
            return;
        }
        ++row_;
    }
}

void SizeFiller::writeSize() {
    // The generation, the row range and the path must all still match what findNextRow saw.
    const bool sameRow = column_->listGeneration() == generation_ && row_ < column_->documentCount() &&
                         column_->documentPath(row_) == path_;
    if (!sameRow) {
        // The list changed under us: measure again from the top.
        haveGeneration_ = false;
        return;
    }
    column_->setDocumentSize(row_, sizeText(size_));
    ++row_;
}

}  // namespace common
