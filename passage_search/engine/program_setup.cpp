/*
 * Sets up and tears down a SearchSession's window-free parts: the shared temporary folder with its
 * instance lock, the dictionary and converter, and the background threads. openTempFolderAndLock
 * must run before createEngineObjects, because the converter takes its temporary folder from
 * session.sharedTemp.
 */
#include "passage_search/engine/program_setup.h"

#include "passage_search/engine/search_session.h"
#include "common/documents/size_filler.h"
#include "passage_search/engine/word_forms_loader.h"
#include "platform/paths.h"
#include "platform/thread_helpers.h"

namespace marlowick {

bool openTempFolderAndLock(SearchSession &session) {
    // The lock of an earlier opening goes first, so that this one may be the first.
    session.sharedTemp.reset();
    session.sharedTemp.emplace();
    // The result reports whether this newly made folder object emptied the folder when it was
    // opened.
    return session.sharedTemp->emptiedAtStart();
}

void createEngineObjects(SearchSession &session) {
    session.resultWords.clear();
    session.dictionary.init(platform::joinPath(session.programFolder, QStringLiteral("words.zip")));
    session.converter.setExeDir(session.programFolder);
    // If the folder was never opened, sharedTemp is empty and the converter is handed an empty
    // temporary folder path.
    session.converter.setTempDir(session.sharedTemp ? session.sharedTemp->path() : QString());
}

void releaseInstanceLock(SearchSession &session) {
    // The guard makes this call harmless before the folder is opened.
    if (session.sharedTemp) session.sharedTemp->releaseLock();
}

bool stopBackgroundThreads(SearchSession &session, int timeoutMs) {
    return platform::stopThreads({session.wordFormsLoader, session.sizeFiller, session.worker}, timeoutMs);
}

}  // namespace marlowick
