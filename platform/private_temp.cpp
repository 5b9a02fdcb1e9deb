/*
 * Finds or makes a per-user temporary folder, and empties such a folder without ever leaving it.
 * openPrivateTempDir picks the folder name by whether the base is shared, creates it with mode
 * 0700, and claimFolder checks the result through a descriptor opened without following links.
 * Only when that check fails is a fresh mkdtemp folder made, marked as not shared.
 * emptyFilesRecursively and emptyAt walk the tree by directory descriptors, so each step is taken
 * relative to a folder that is already open.
 */
#include "platform/private_temp.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace platform {

namespace {

bool ownedAndClosed(const struct stat &st) {
    // Group and others may still read or search the folder; only their write bits must be clear.
    return st.st_uid == geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Whether others may create names in the base folder (then our folder's name
// carries the uid, so users never meet on one name).
bool baseIsShared(const QString &base) {
    struct stat st {};
    // A base that cannot be stat'ed counts as shared, so the uid is added to the folder's name.
    if (::stat(QFile::encodeName(base).constData(), &st) != 0) return true;
    return !ownedAndClosed(st);
}

// Checks an existing or new folder and narrows it to 0700. The folder is
// opened without following a link, so the checks and the chmod concern the
// same object.
bool claimFolder(const QByteArray &path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
    // Any group or other bit causes the mode to be narrowed; a mode such as 0500 that has none is
    // left as it is.
    if (ok && (st.st_mode & 077) != 0) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok;
}

int emptyAt(int dirFd, int depth) {
    // Below 256 levels the walk stops and that subtree counts 0 deletions.
    if (depth > 256) return 0;
    // closedir also closes the descriptor given to fdopendir, so a duplicate is listed, and dirFd
    // stays open for the fstatat, openat and unlinkat calls below.
    const int listFd = ::dup(dirFd);
    if (listFd < 0) return 0;
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return 0;
    }
    // All names are collected and the stream is closed before anything is deleted, so unlinking
    // never happens while the same directory is being read.
    std::vector<std::string> names;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);

    int deleted = 0;
    for (const std::string &name : names) {
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW makes a link report as a link rather than as its target, so a link
        // to a folder takes the unlink branch and is never entered.
        if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            const int child = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child < 0) continue;
            // Sub-folders are only emptied, never removed; their deletions add to this level's
            // count.
            deleted += emptyAt(child, depth + 1);
            ::close(child);
        } else if (::unlinkat(dirFd, name.c_str(), 0) == 0) {
            ++deleted;
        }
    }
    return deleted;
}

}  // namespace

QString tempBase() {
    QString base = qEnvironmentVariable("TEMP");
    if (base.isEmpty()) base = QDir::tempPath();
    while (base.size() > 1 && base.endsWith(u'/')) base.chop(1);
    return base;
}

PrivateTempDir openPrivateTempDir(const QString &name) {
    return openPrivateTempDir(name, tempBase());
}

PrivateTempDir openPrivateTempDir(const QString &name, const QString &base) {
    if (!isSafeComponentName(name)) return {};
    QString folderName = name;
    // With uid 1000 and a shared base, the name "x" becomes "x-1000".
    if (baseIsShared(base)) folderName += u'-' + QString::number(geteuid());
    const QString path = joinPath(base, folderName);
    const QByteArray native = QFile::encodeName(path);
    ::mkdir(native.constData(), 0700);  // an existing folder is checked below
    if (claimFolder(native)) return {path, true};

    // The fallback is the bare name plus six random characters; the folder belongs to this process
    // alone, hence isShared false.
    QByteArray pattern = QFile::encodeName(joinPath(base, name + QStringLiteral("-XXXXXX")));
    if (::mkdtemp(pattern.data())) return {QFile::decodeName(pattern), false};
    return {};
}

bool isPrivateDirectory(const QString &path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && ownedAndClosed(st);
}

int emptyFilesRecursively(const QString &folder) {
    if (folder.isEmpty()) return 0;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    const int deleted = emptyAt(fd, 0);
    ::close(fd);
    return deleted;
}

}  // namespace platform
