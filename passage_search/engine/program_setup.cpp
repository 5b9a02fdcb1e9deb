#include "passage_search/engine/program_setup.h"

#include "passage_search/engine/program_state.h"
#include "passage_search/engine/search_session.h"
#include "passage_search/engine/size_filler.h"
#include "passage_search/engine/word_forms_loader.h"
#include "platform/instance_lock.h"
#include "platform/paths.h"
#include "platform/private_temp.h"
#include "platform/thread_helpers.h"

namespace marlowick {

bool openTempFolderAndLock(const QString &curPath) {
    CurPath = curPath;
    const platform::PrivateTempDir temp = platform::openPrivateTempDir(QString::fromLatin1(kTempFolderName));
    TempDir = temp.path;
    delete instanceLock;
    instanceLock = new platform::InstanceLock(QString::fromLatin1(kInstanceLockName));
    if (instanceLock->isFirst() && temp.isShared && !TempDir.isEmpty()) {
        platform::emptyFilesRecursively(TempDir);
        return true;
    }
    return false;
}

void createEngineObjects(SearchSession &session) {
    session.resultWords.clear();
    session.dictionary.Init(platform::joinPath(session.programFolder, QStringLiteral("words.zip")));
    session.converter.SetExeDir(session.programFolder);
    session.converter.SetTempDir(session.tempFolder);
}

void releaseInstanceLock() {
    if (instanceLock) instanceLock->release();
}

bool stopBackgroundThreads(SearchSession &session, int timeoutMs) {
    return platform::stopThreads({session.wordFormsLoader, session.findEncoding, session.worker}, timeoutMs);
}

}  // namespace marlowick
