#include "passage_search/ui/search_worker.h"

#include "common/search_results.h"
#include "common/string_filter.h"
#include "passage_search/engine/passage_scan.h"
#include "passage_search/engine/program_state.h"
#include "platform/thread_helpers.h"

namespace marlowick {

SearchWorker::SearchWorker(DocumentRows documents, Calls calls, QObject *parent)
    : QThread(parent), documents_(std::move(documents)), calls_(std::move(calls)) {}

void SearchWorker::run() {
    if (calls_.init) platform::runOnMainThread(calls_.init);
    const int all = int(documents_.size());
    {
        PassageScanner scanner(*wordForms, {WORDS_REQUIRE, WORDS_DESIRE, WORDS_UNDESIRE, WORDS_EXCLUDE},
                               *searchResults, BlockSize);
        int current = 0;
        CurFile = 0;
        while (!isInterruptionRequested() && current < all) {
            const QString path = documents_[current].path;
            if (calls_.prepare) platform::runOnMainThread([&] { calls_.prepare(current, path); });
            scanner.searchFile(*ConvX, path, current, DeleteUnnecessaryLineBreaks);
            CurFile = ++current;
            if (calls_.show) platform::runOnMainThread([&] { calls_.show(current, all); });
        }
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
