/*
 * Sets up the converter to run from the program folder with its own temporary folder and to abort
 * once quitting_ is set. It also holds the current builder and stops background threads on
 * request.
 */
#include "sentence_search/engine/program_state.h"

#include "common/documents/size_filler.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/thread_helpers.h"
#include "sentence_search/engine/list_builder.h"

#include <QFileInfo>

namespace quenmoor {

ProgramState::ProgramState(const QString &programFolder) : programFolder_(programFolder) {
    const QString settings = platform::joinPath(programFolder_, QString::fromLatin1(kSettingsFileName));
    if (QFileInfo::exists(settings)) {
        platform::IniFile ini;
        ini.load(settings);
    }

    converter_.setExeDir(programFolder_);
    converter_.setTempDir(tempFolder_.path());
    // A stopped build still finishes its document; only quitting cuts a
    // converter short.
    converter_.setAbortCheck([this] { return quitting_.load(); });
}

ProgramState::~ProgramState() {
    // A builder still running is let go rather than destroyed under its own thread, and it is
    // never deleted afterwards.
    if (builder_ && builder_->isRunning()) (void)builder_.release();
}

void ProgramState::setBuilder(std::unique_ptr<SentenceListBuilder> builder) {
    builder_ = std::move(builder);
}

bool ProgramState::stopBackgroundThreads(int timeoutMs) {
    // Set first, so any converter already running stops at its next abort check instead of holding
    // up the wait.
    quitting_ = true;
    return platform::stopThreads({builder_.get(), sizeFiller}, timeoutMs);
}

}  // namespace quenmoor
