#include "platform/sqlite_file_guard.h"

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::sqlite_guard {

namespace {

constexpr const char *kVfsName = "suite-guarded";

sqlite3_vfs guarded{};

sqlite3_vfs *real() { return static_cast<sqlite3_vfs *>(guarded.pAppData); }

// True unless the name is taken by something that is not a regular file. A
// missing name is fine (SQLite creates the file, or reports it missing). The
// name is opened non-blocking and checked on the handle, so a FIFO is never
// waited on; a symlink counts as what it points to.
bool regularOrMissing(const char *name) {
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return true;
        // Unreadable (a write-only file, say): stat tells what it is.
        struct stat st;
        return ::stat(name, &st) != 0 ? errno == ENOENT : S_ISREG(st.st_mode);
    }
    struct stat st;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

int guardedOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags) {
    if (name && !regularOrMissing(name)) {
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    return real()->xOpen(real(), name, file, flags, outFlags);
}

int guardedDelete(sqlite3_vfs *, const char *name, int syncDir) {
    return real()->xDelete(real(), name, syncDir);
}
int guardedAccess(sqlite3_vfs *, const char *name, int flags, int *result) {
    return real()->xAccess(real(), name, flags, result);
}
int guardedFullPathname(sqlite3_vfs *, const char *name, int size, char *out) {
    return real()->xFullPathname(real(), name, size, out);
}
void *guardedDlOpen(sqlite3_vfs *, const char *name) { return real()->xDlOpen(real(), name); }
void guardedDlError(sqlite3_vfs *, int size, char *out) { real()->xDlError(real(), size, out); }
void (*guardedDlSym(sqlite3_vfs *, void *handle, const char *symbol))(void) {
    return real()->xDlSym(real(), handle, symbol);
}
void guardedDlClose(sqlite3_vfs *, void *handle) { real()->xDlClose(real(), handle); }
int guardedRandomness(sqlite3_vfs *, int size, char *out) { return real()->xRandomness(real(), size, out); }
int guardedSleep(sqlite3_vfs *, int microseconds) { return real()->xSleep(real(), microseconds); }
int guardedCurrentTime(sqlite3_vfs *, double *now) { return real()->xCurrentTime(real(), now); }
int guardedGetLastError(sqlite3_vfs *, int size, char *out) {
    return real()->xGetLastError ? real()->xGetLastError(real(), size, out) : 0;
}
int guardedCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *now) {
    return real()->xCurrentTimeInt64(real(), now);
}

void registerGuardedVfs() {
    sqlite3_initialize();
    sqlite3_vfs *base = sqlite3_vfs_find(nullptr);
    guarded.iVersion = 2;
    guarded.szOsFile = base->szOsFile;
    guarded.mxPathname = base->mxPathname;
    guarded.zName = kVfsName;
    guarded.pAppData = base;
    guarded.xOpen = guardedOpen;
    guarded.xDelete = guardedDelete;
    guarded.xAccess = guardedAccess;
    guarded.xFullPathname = guardedFullPathname;
    guarded.xDlOpen = guardedDlOpen;
    guarded.xDlError = guardedDlError;
    guarded.xDlSym = guardedDlSym;
    guarded.xDlClose = guardedDlClose;
    guarded.xRandomness = guardedRandomness;
    guarded.xSleep = guardedSleep;
    guarded.xCurrentTime = guardedCurrentTime;
    guarded.xGetLastError = guardedGetLastError;
    guarded.xCurrentTimeInt64 = base->iVersion >= 2 && base->xCurrentTimeInt64 ? guardedCurrentTimeInt64 : nullptr;
    if (!guarded.xCurrentTimeInt64) guarded.iVersion = 1;
    sqlite3_vfs_register(&guarded, 0);
}

}  // namespace

const char *vfsName() {
    static std::once_flag once;
    std::call_once(once, registerGuardedVfs);
    return kVfsName;
}

}  // namespace platform::sqlite_guard
