#include "passage_search/ui/search_worker.h"

#include "common/search_results.h"
#include "common/string_filter.h"
#include "passage_search/engine/passage_scan.h"
#include "passage_search/engine/search_session.h"
#include "platform/thread_helpers.h"

#include <algorithm>

namespace marlowick {

SearchWorker::SearchWorker(SearchSession &session, common::DocumentRows documents, Calls calls, QObject *parent)
    : DocumentWorker(std::move(calls), parent), session_(session), documents_(std::move(documents)) {}

void SearchWorker::run() {
    const int all = int(documents_.size());
    callInit(all);
    session_.currentDocument = 0;
    try {
        QStringList paths;
        for (const common::DocumentRow &row : documents_) paths.append(row.path);
        // Documents are read and prepared a few ahead on helper threads; the
        // windows are rated here, in list order.
        SearchSession &s = session_;
        PassageSearch search(s.dictionary, {&s.required, &s.desired, &s.undesired, &s.excluding}, s.results,
                             s.blockSize, s.converter, s.deleteUnnecessaryLineBreaks,
                             platform::allCores());
        PassageSearch::Hooks hooks;
        hooks.stopRequested = [this] { return isInterruptionRequested(); };
        hooks.beforeDocument = [&](int index) {
            callPrepare(index, paths[index]);
        };
        hooks.afterDocument = [&](int index) {
            session_.currentDocument = index + 1;
            callShow(index + 1, all);
        };
        search.run(paths, hooks);
    } catch (...) {
        // The helpers turn their own failures into failed documents; a
        // failure here (no memory or no thread for the search itself) ends
        // the search with what it found so far.
    }
    callShowResults();
}

void waitForSearchWorker(SearchSession &session) {
    platform::waitForDocumentWorker(session.worker);
}

}  // namespace marlowick
