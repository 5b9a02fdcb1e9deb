#include "platform/sqlite_file_guard.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform::sqlite_guard {

namespace {

constexpr const char *kVfsName = "suite-guarded";

sqlite3_vfs guarded{};

std::atomic<qint64> temporaryCap{qint64(512) << 20};
std::atomic<qint64> temporaryInUse{0};
std::atomic<quint64> refusals{0};

// Takes bytes from what is left under the cap; false when they do not fit.
bool reserveTemporary(qint64 bytes) {
    qint64 used = temporaryInUse.load();
    do {
        if (used + bytes > temporaryCap.load()) {
            ++refusals;
            return false;
        }
    } while (!temporaryInUse.compare_exchange_weak(used, used + bytes));
    return true;
}

void releaseTemporary(qint64 bytes) { temporaryInUse -= bytes; }

// A temporary file: the system's file, held right behind this header, and
// the bytes counted for it (the end of its furthest write).
struct TemporaryFile {
    sqlite3_file base;
    qint64 counted;
    sqlite3_file *system() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

static_assert(sizeof(TemporaryFile) % alignof(std::max_align_t) == 0, "the system's file must stay aligned");

TemporaryFile *temporary(sqlite3_file *file) { return reinterpret_cast<TemporaryFile *>(file); }
sqlite3_file *systemFile(sqlite3_file *file) { return temporary(file)->system(); }

int temporaryClose(sqlite3_file *file) {
    TemporaryFile *t = temporary(file);
    const int rc = t->system()->pMethods->xClose(t->system());
    releaseTemporary(std::exchange(t->counted, 0));
    return rc;
}
int temporaryRead(sqlite3_file *file, void *out, int amount, sqlite3_int64 offset) {
    return systemFile(file)->pMethods->xRead(systemFile(file), out, amount, offset);
}
int temporaryWrite(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset) {
    TemporaryFile *t = temporary(file);
    const qint64 end = offset + amount;
    const qint64 growth = end > t->counted ? end - t->counted : 0;
    if (growth > 0 && !reserveTemporary(growth)) return SQLITE_FULL;
    const int rc = t->system()->pMethods->xWrite(t->system(), data, amount, offset);
    if (rc != SQLITE_OK) {
        releaseTemporary(growth);
        return rc;
    }
    t->counted += growth;
    return rc;
}
int temporaryTruncate(sqlite3_file *file, sqlite3_int64 size) {
    TemporaryFile *t = temporary(file);
    const int rc = t->system()->pMethods->xTruncate(t->system(), size);
    if (rc == SQLITE_OK && size < t->counted) {
        releaseTemporary(t->counted - size);
        t->counted = size;
    }
    return rc;
}
int temporarySync(sqlite3_file *file, int flags) {
    return systemFile(file)->pMethods->xSync(systemFile(file), flags);
}
int temporaryFileSize(sqlite3_file *file, sqlite3_int64 *size) {
    return systemFile(file)->pMethods->xFileSize(systemFile(file), size);
}
int temporaryLock(sqlite3_file *file, int level) {
    return systemFile(file)->pMethods->xLock(systemFile(file), level);
}
int temporaryUnlock(sqlite3_file *file, int level) {
    return systemFile(file)->pMethods->xUnlock(systemFile(file), level);
}
int temporaryCheckReservedLock(sqlite3_file *file, int *result) {
    return systemFile(file)->pMethods->xCheckReservedLock(systemFile(file), result);
}
int temporaryFileControl(sqlite3_file *file, int op, void *arg) {
    // A size hint could make the system grow the file past the cap unseen;
    // it is only a hint, so it is dropped.
    if (op == SQLITE_FCNTL_SIZE_HINT) return SQLITE_OK;
    return systemFile(file)->pMethods->xFileControl(systemFile(file), op, arg);
}
int temporarySectorSize(sqlite3_file *file) {
    return systemFile(file)->pMethods->xSectorSize(systemFile(file));
}
int temporaryDeviceCharacteristics(sqlite3_file *file) {
    return systemFile(file)->pMethods->xDeviceCharacteristics(systemFile(file));
}

// Version 1: no shared memory and no memory mapping, which temporary files
// never need; SQLite then reads and writes them through the calls above.
const sqlite3_io_methods temporaryMethods = {
    1,
    temporaryClose,
    temporaryRead,
    temporaryWrite,
    temporaryTruncate,
    temporarySync,
    temporaryFileSize,
    temporaryLock,
    temporaryUnlock,
    temporaryCheckReservedLock,
    temporaryFileControl,
    temporarySectorSize,
    temporaryDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// The files counted against the cap. The temporary database (VACUUM's copy,
// or TEMP tables, which only the program's own statements can make) is not.
constexpr int kCountedKinds = SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_SUBJOURNAL | SQLITE_OPEN_TRANSIENT_DB;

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
    if (!(flags & kCountedKinds)) return real()->xOpen(real(), name, file, flags, outFlags);
    TemporaryFile *t = temporary(file);
    t->base.pMethods = nullptr;
    t->counted = 0;
    const int rc = real()->xOpen(real(), name, t->system(), flags, outFlags);
    if (rc != SQLITE_OK) {
        if (t->system()->pMethods) t->system()->pMethods->xClose(t->system());
        return rc;
    }
    t->base.pMethods = &temporaryMethods;
    return SQLITE_OK;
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
    guarded.szOsFile = int(sizeof(TemporaryFile)) + base->szOsFile;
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

void setTemporaryLimit(qint64 bytes) { temporaryCap = bytes; }

qint64 temporaryLimit() { return temporaryCap.load(); }

qint64 temporaryBytesInUse() { return temporaryInUse.load(); }

quint64 temporaryRefusals() { return refusals.load(); }

}  // namespace platform::sqlite_guard

