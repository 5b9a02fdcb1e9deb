#include "sentence_search/engine/program_state.h"

#include "common/convert_x.h"
#include "passage_search/engine/program_setup.h"
#include "passage_search/engine/program_state.h"
#include "common/documents/size_filler.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/thread_helpers.h"
#include "sentence_search/engine/list_builder.h"

#include <QFileInfo>

namespace quenmoor {

QString CurPath;
QString TempDir;
common::ConvertX *ConvX = nullptr;
common::SizeFiller *findEncoding = nullptr;
Worker *worker = nullptr;
std::atomic<bool> Quitting{false};

void startProgram(const QString &curPath) {
    Quitting = false;
    CurPath = curPath;
    marlowick::openTempFolderAndLock(CurPath);
    TempDir = marlowick::TempDir;

    const QString settings = platform::joinPath(CurPath, QString::fromLatin1(kSettingsFileName));
    if (QFileInfo::exists(settings)) {
        platform::IniFile ini;
        ini.load(settings);
    }

    if (!ConvX) ConvX = new common::ConvertX;
    ConvX->SetExeDir(CurPath);
    ConvX->SetTempDir(TempDir);
    // A stopped build still finishes its document; only quitting cuts a
    // converter short.
    ConvX->SetAbortCheck([] { return Quitting.load(); });
}

bool stopBackgroundThreads(int timeoutMs) {
    Quitting = true;
    return platform::stopThreads({worker, findEncoding}, timeoutMs);
}

}  // namespace quenmoor
