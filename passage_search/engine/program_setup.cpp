#include "passage_search/engine/program_setup.h"

#include "common/convert_x.h"
#include "common/documents/shared_temp_folder.h"
#include "common/search_results.h"
#include "common/source_text.h"
#include "common/string_filter.h"
#include "common/word_forms.h"
#include "passage_search/engine/program_state.h"
#include "common/documents/size_filler.h"
#include "passage_search/engine/word_forms_loader.h"
#include "platform/instance_lock.h"
#include "platform/paths.h"
#include "platform/thread_helpers.h"

namespace marlowick {

bool openTempFolderAndLock(const QString &curPath) {
    CurPath = curPath;
    // The lock of an earlier start goes first, so that this one may be the first.
    delete instanceLock;
    instanceLock = nullptr;
    common::SharedTempFolder temp;
    TempDir = temp.path();
    instanceLock = temp.takeLock().release();
    return temp.emptiedAtStart();
}

void createEngineObjects() {
    WORDS.clear();
    searchResults = new common::SearchResults;
    wordForms = new common::WordForms;
    wordForms->Init(platform::joinPath(CurPath, QStringLiteral("words.zip")));
    WORDS_REQUIRE = new common::StringFilter;
    WORDS_DESIRE = new common::StringFilter;
    WORDS_UNDESIRE = new common::StringFilter;
    WORDS_EXCLUDE = new common::StringFilter;
    sourceText = new common::SourceText;
    ConvX = new common::ConvertX;
    ConvX->SetExeDir(CurPath);
    ConvX->SetTempDir(TempDir);
}

void releaseInstanceLock() {
    if (instanceLock) instanceLock->release();
}

bool stopBackgroundThreads(int timeoutMs) {
    return platform::stopThreads({wordFormsLoader, findEncoding, worker}, timeoutMs);
}

}  // namespace marlowick
