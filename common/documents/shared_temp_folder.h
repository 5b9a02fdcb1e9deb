#pragma once
#include <QString>

#include <memory>

namespace platform {
class InstanceLock;
}

// The private temporary folder that Marlowick and Quenmoor share, and the
// instance lock both hold while they run. Opening it takes the lock; the
// first running instance of either program (no other holder of the lock)
// empties every file under the folder, keeping its sub-folders and never
// following a link. A fresh folder made because the shared one failed its
// checks belongs to this process alone and is never emptied.
//
//   common::SharedTempFolder temp;
//   converter.setTempDir(temp.path());
//   ...
//   temp.releaseLock();   // when the main window closes; the destructor does it too
namespace common {

inline constexpr const char *kInstanceLockName = "KELVARO_MARLOWICK";
inline constexpr const char *kTempFolderName = "Marlowick";

class SharedTempFolder {
public:
    SharedTempFolder();
    ~SharedTempFolder();
    SharedTempFolder(SharedTempFolder &&) noexcept;
    SharedTempFolder &operator=(SharedTempFolder &&) noexcept;

    // The folder, without a trailing "/"; empty only when no folder could be made.
    const QString &path() const { return path_; }
    // True when this instance emptied the folder on opening.
    bool emptiedAtStart() const { return emptied_; }
    // True when no other instance of either program held the lock on opening.
    bool firstInstance() const { return first_; }

    // The lock, for a program that keeps it elsewhere; nullptr once taken.
    std::unique_ptr<platform::InstanceLock> takeLock();
    // Lets the lock go; later calls do nothing.
    void releaseLock();

private:
    QString path_;
    std::unique_ptr<platform::InstanceLock> lock_;
    bool emptied_ = false;
    bool first_ = false;
};

}  // namespace common
