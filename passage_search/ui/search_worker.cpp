#include "passage_search/ui/search_worker.h"

#include "common/search_results.h"
#include "common/string_filter.h"
#include "passage_search/engine/passage_scan.h"
#include "passage_search/engine/program_state.h"
#include "platform/thread_helpers.h"

#include <algorithm>

namespace marlowick {

SearchWorker::SearchWorker(common::DocumentRows documents, Calls calls, QObject *parent)
    : DocumentWorker(std::move(calls), parent), documents_(std::move(documents)) {}

void SearchWorker::run() {
    const int all = int(documents_.size());
    callInit(all);
    CurFile = 0;
    try {
        QStringList paths;
        for (const common::DocumentRow &row : documents_) paths.append(row.path);
        // Documents are read and prepared a few ahead on helper threads; the
        // windows are rated here, in list order.
        PassageSearch search(*wordForms, {WORDS_REQUIRE, WORDS_DESIRE, WORDS_UNDESIRE, WORDS_EXCLUDE},
                             *searchResults, BlockSize, *ConvX, DeleteUnnecessaryLineBreaks,
                             std::max(1, QThread::idealThreadCount()));
        PassageSearch::Hooks hooks;
        hooks.stopRequested = [this] { return isInterruptionRequested(); };
        hooks.beforeDocument = [&](int index) {
            callPrepare(index, paths[index]);
        };
        hooks.afterDocument = [&](int index) {
            CurFile = index + 1;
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

void waitForSearchWorker() {
    platform::waitForDocumentWorker(worker);
}

}  // namespace marlowick
