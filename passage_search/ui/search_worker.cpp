#include "passage_search/ui/search_worker.h"

#include "common/search_results.h"
#include "common/string_filter.h"
#include "passage_search/engine/passage_scan.h"
#include "passage_search/engine/program_state.h"
#include "platform/thread_helpers.h"

#include <algorithm>

namespace marlowick {

SearchWorker::SearchWorker(DocumentRows documents, Calls calls, QObject *parent)
    : QThread(parent), documents_(std::move(documents)), calls_(std::move(calls)) {}

void SearchWorker::run() {
    if (calls_.init) platform::runOnMainThread(calls_.init);
    const int all = int(documents_.size());
    CurFile = 0;
    try {
        QStringList paths;
        for (const DocumentRow &row : documents_) paths.append(row.path);
        // Documents are read and prepared a few ahead on helper threads; the
        // windows are rated here, in list order.
        PassageSearch search(*wordForms, {WORDS_REQUIRE, WORDS_DESIRE, WORDS_UNDESIRE, WORDS_EXCLUDE},
                             *searchResults, BlockSize, *ConvX, DeleteUnnecessaryLineBreaks,
                             std::max(1, QThread::idealThreadCount()));
        PassageSearch::Hooks hooks;
        hooks.stopRequested = [this] { return isInterruptionRequested(); };
        hooks.beforeDocument = [&](int index) {
            if (calls_.prepare) platform::runOnMainThread([&] { calls_.prepare(index, paths[index]); });
        };
        hooks.afterDocument = [&](int index) {
            CurFile = index + 1;
            if (calls_.show) platform::runOnMainThread([&] { calls_.show(index + 1, all); });
        };
        search.run(paths, hooks);
    } catch (...) {
        // The helpers turn their own failures into failed documents; a
        // failure here (no memory or no thread for the search itself) ends
        // the search with what it found so far.
    }
    platform::runOnMainThread([&] {
        delivering_ = true;
        if (calls_.showResults) calls_.showResults();
        delivering_ = false;
    });
}

void waitForSearchWorker() {
    auto *search = qobject_cast<SearchWorker *>(worker);
    if (!search) {
        platform::waitServingCalls(worker);
        return;
    }
    if (search->isDelivering()) return;
    platform::waitServingCalls(search);
}

}  // namespace marlowick
