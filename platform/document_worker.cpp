/*
 * Each of the four reporting calls skips an empty callback and otherwise runs it on the GUI thread
 * through runOnMainThread, capturing its arguments by reference.
 */
#include "platform/document_worker.h"

#include "platform/thread_helpers.h"

namespace platform {

DocumentWorker::DocumentWorker(Calls calls, QObject *parent) : QThread(parent), calls_(std::move(calls)) {}

void DocumentWorker::callInit(int all) {
    if (calls_.init) runOnMainThread([&] { calls_.init(all); });
}

void DocumentWorker::callPrepare(int index, const QString &path) {
    if (calls_.prepare) runOnMainThread([&] { calls_.prepare(index, path); });
}

void DocumentWorker::callShow(int done, int all) {
    if (calls_.show) runOnMainThread([&] { calls_.show(done, all); });
}

void DocumentWorker::callShowResults() {
    if (!calls_.showResults) return;
    runOnMainThread([&] {
        // Set and cleared on the GUI thread, so a waitForDocumentWorker reached from inside
        // showResults returns at once instead of waiting on this blocked worker.
        delivering_ = true;
        calls_.showResults();
        delivering_ = false;
    });
}

void waitForDocumentWorker(QThread *worker) {
    if (auto *documents = qobject_cast<DocumentWorker *>(worker); documents && documents->isDelivering()) return;
    waitServingCalls(worker);
}

}  // namespace platform
