#pragma once
#include "passage_search/engine/document_rows.h"

#include <QThread>

#include <functional>

// The search thread. It searches the documents of the list copied at the
// search start, one after the other, until they are done or it is asked to
// stop (requestInterruption: it still finishes the document it is on), and
// delivers the table it found in any case. It touches windows only through
// four calls it makes onto the GUI thread, waiting for each:
//   init()              before the first document (the caller copies the
//                       options and empties the best-passage table);
//   prepare(i, path)    before document i;
//   show(done, all)     after each document;
//   showResults()       at the end, also after a stop.
// Engine objects it uses (the four filters, the dictionary, the table, the
// converter) belong to it until it has finished.
namespace marlowick {

class SearchWorker : public QThread {
    Q_OBJECT
public:
    struct Calls {
        std::function<void()> init;
        std::function<void(int index, const QString &path)> prepare;
        std::function<void(int done, int all)> show;
        std::function<void()> showResults;
    };

    SearchWorker(DocumentRows documents, Calls calls, QObject *parent = nullptr);

    const DocumentRows &documents() const { return documents_; }
    // True while the worker is inside its showResults() call on the GUI
    // thread: whatever that call starts must not wait for the worker.
    bool isDelivering() const { return delivering_; }

protected:
    void run() override;

private:
    DocumentRows documents_;
    Calls calls_;
    bool delivering_ = false;  // written and read on the GUI thread only
};

// Waits until the search worker of the program (the global `worker`) has
// finished, serving its calls to the GUI thread meanwhile. Returns at once
// when there is none, when it has finished, or when called from within its
// delivery of results (it is waiting for that very call). Everything that
// touches the shared engine objects on the GUI thread (a new search, the
// fragment view) calls this first.
void waitForSearchWorker();

}  // namespace marlowick
