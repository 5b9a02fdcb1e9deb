#pragma once
#include "common/documents/document_rows.h"

#include "platform/document_worker.h"

// The search thread. It searches the documents of the list copied at the
// search start, one after the other, until they are done or it is asked to
// stop (requestInterruption: it still finishes the document it is on), and
// delivers the table it found in any case, through the four calls of
// platform::DocumentWorker (in init the caller copies the options and
// empties the best-passage table).
// The session's engine objects it uses (the four filters, the dictionary, the
// table, the converter) belong to it until it has finished.
namespace marlowick {

struct SearchSession;

class SearchWorker : public platform::DocumentWorker {
    Q_OBJECT
public:
    SearchWorker(SearchSession &session, common::DocumentRows documents, Calls calls, QObject *parent = nullptr);

    const common::DocumentRows &documents() const { return documents_; }

protected:
    void run() override;

private:
    SearchSession &session_;
    common::DocumentRows documents_;
};

// Waits until the search worker of the session (session.worker) has
// finished, serving its calls to the GUI thread meanwhile. Returns at once
// when there is none, when it has finished, or when called from within its
// delivery of results (it is waiting for that very call). Everything that
// touches the shared engine objects on the GUI thread (a new search, the
// fragment view) calls this first.
void waitForSearchWorker(SearchSession &session);

}  // namespace marlowick
