#pragma once
#include "common/convert_x.h"
#include "common/documents/shared_temp_folder.h"

#include <QString>

#include <atomic>
#include <memory>

namespace common {
class SizeFiller;
}

// Quenmoor's program-wide state: made by main() (or a test) before the
// windows, handed to the windows and the list builder that need it, and
// living until they are gone.
namespace quenmoor {

class SentenceListBuilder;

class ProgramState {
public:
    // The window-free start-up steps, in order: the program folder; the
    // temporary folder and the instance lock shared with Marlowick (the first
    // instance of either program empties the folder's files; Quenmoor holds
    // the lock as long as this state lives); "Quenmoor.ini" opened and closed
    // when it exists (no key is read); the converter with the program folder
    // and the temporary folder, cut short only when quitting.
    explicit ProgramState(const QString &programFolder);
    // A builder thread still running is left alone, never destroyed under itself.
    ~ProgramState();
    ProgramState(const ProgramState &) = delete;
    ProgramState &operator=(const ProgramState &) = delete;

    const QString &programFolder() const { return programFolder_; }
    const QString &tempFolder() const { return tempFolder_.path(); }
    // Used by the list builder (which copies it) and the source viewer.
    common::ConvertX &converter() { return converter_; }

    // The document list's size filler; the list keeps it current (nullptr
    // while there is none).
    common::SizeFiller *sizeFiller = nullptr;

    // The current list builder; nullptr before the first build.
    SentenceListBuilder *builder() const { return builder_.get(); }
    // Replaces the builder; the old one must not run any more.
    void setBuilder(std::unique_ptr<SentenceListBuilder> builder);

    // Set when the program quits: a converter run still going is then cut
    // short (a stop request alone lets the builder finish its document).
    bool quitting() const { return quitting_.load(); }

    // Sets quitting, asks the builder and the size filler to stop and waits
    // for them at most timeoutMs, serving their calls to the GUI thread.
    // True when neither runs any more.
    bool stopBackgroundThreads(int timeoutMs);

private:
    QString programFolder_;
    common::SharedTempFolder tempFolder_;
    common::ConvertX converter_;
    std::atomic<bool> quitting_{false};
    std::unique_ptr<SentenceListBuilder> builder_;
};

inline constexpr const char *kSettingsFileName = "Quenmoor.ini";

}  // namespace quenmoor
