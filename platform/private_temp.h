#pragma once
#include <QString>

namespace platform {

// The base of the programs' temporary folders: $TEMP when it is set, else
// QDir::tempPath().
QString tempBase();

// A temporary folder that only this user can reach, e.g. for Marlowick and
// Quenmoor the shared "Marlowick" folder:
//
//   const platform::PrivateTempDir temp = platform::openPrivateTempDir("Marlowick");
//   TempDir = temp.path;                     // never empty unless nothing could be made
//   platform::InstanceLock lock("KELVARO_MARLOWICK");
//   if (lock.isFirst() && temp.isShared) platform::emptyFilesRecursively(temp.path);
//
// The folder is tempBase()/name when the base is private to the user, and
// tempBase()/name-<uid> when others may write into the base (a shared /tmp).
// It is created with mode 0700 (one level), and an existing one is used only
// when lstat() shows a real directory (not a symlink) owned by the user; its
// mode is then narrowed to 0700. When that check fails, a fresh private folder
// "name-XXXXXX" is made instead (mkdtemp) and isShared is false: it belongs to
// this process alone and must not be emptied as the shared folder.
struct PrivateTempDir {
    QString path;          // without a trailing "/"
    bool isShared = false; // the checked folder that instances of the suite share
};
PrivateTempDir openPrivateTempDir(const QString &name);
// The same under a given base folder (tests).
PrivateTempDir openPrivateTempDir(const QString &name, const QString &base);

// True when path is a real directory (lstat, no symlink), owned by the user,
// that no one else may write into.
bool isPrivateDirectory(const QString &path);

// Deletes every file under folder, in every sub-folder, and keeps the folders
// themselves. Symbolic links are deleted as links and never followed, so
// nothing outside the folder is touched even when a link points out of it; a
// folder that is itself a symlink is not entered. Failures are skipped.
// Returns the number of entries deleted.
int emptyFilesRecursively(const QString &folder);

}  // namespace platform
