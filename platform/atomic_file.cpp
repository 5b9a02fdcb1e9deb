#include "platform/atomic_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include "platform/error_texts.h"
#include "platform/regular_file.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::function<bool(SaveStep, const QString &)> &saveStepHook() {
    static std::function<bool(SaveStep, const QString &)> hook;
    return hook;
}

bool stepAllowed(SaveStep step, const QString &target) {
    const auto &hook = saveStepHook();
    return !hook || hook(step, target);
}


constexpr int kRandomLetters = 8;
constexpr qsizetype kMaxNameBytes = 255;
const char kPartialMark[] = ".partial-";

// The name every temporary of one target starts with: "." + the target's
// file name + ".partial-". A name too long for that is replaced by a digest
// of it, so the prefix stays one per target.
QByteArray temporaryPrefix(const QByteArray &fileName) {
    QByteArray prefix = "." + fileName + kPartialMark;
    if (prefix.size() + kRandomLetters <= kMaxNameBytes) return prefix;
    const QByteArray digest = QCryptographicHash::hash(fileName, QCryptographicHash::Sha256).toHex().left(32);
    return ".~" + digest + kPartialMark;
}

bool isTemporaryName(const char *name, const QByteArray &prefix) {
    const qsizetype length = qsizetype(std::strlen(name));
    if (length != prefix.size() + kRandomLetters || std::strncmp(name, prefix.constData(), prefix.size()) != 0)
        return false;
    for (const char *p = name + prefix.size(); *p; ++p)
        if (!((*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9'))) return false;
    return true;
}

QByteArray randomLetters() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray out(kRandomLetters, Qt::Uninitialized);
    for (char &c : out) c = kLetters[QRandomGenerator::global()->bounded(36)];
    return out;
}

// Removes the temporaries that earlier saves to this target left behind:
// regular files of this user (never a symlink), named as this target's
// temporaries, that no living writer holds locked. A writer holds its lock
// from creating the file until it closes it, and the system drops the lock
// of a killed process, so a free lock means a dead writer.
void removeLeftoverTemporaries(int folderFd, const QByteArray &prefix) {
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir))
        if (isTemporaryName(entry->d_name, prefix)) names.append(QByteArray(entry->d_name));
    ::closedir(dir);
    for (const QByteArray &name : names) {
        struct stat before;
        if (::fstatat(folderFd, name.constData(), &before, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(before.st_mode) || before.st_uid != ::geteuid()) continue;
        const int fd = ::openat(folderFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat opened;
        struct stat now;
        if (::fstat(fd, &opened) == 0 && opened.st_dev == before.st_dev && opened.st_ino == before.st_ino &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(folderFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == opened.st_dev &&
            now.st_ino == opened.st_ino) {
            ::unlinkat(folderFd, name.constData(), 0);
        }
        ::close(fd);
    }
}

// Splits a path into its folder and its last name: "a/b/c" gives "a/b" and
// "c", "c" gives "." and "c", "/c" gives "/" and "c".
void splitPath(const QByteArray &path, QByteArray *folder, QByteArray *name) {
    const qsizetype slash = path.lastIndexOf('/');
    *folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    *name = path.mid(slash + 1);
}

// The text of the symlink name in folderFd; a null array, with the system's
// error number in *error, when it cannot be read.
QByteArray readLinkAt(int folderFd, const QByteArray &name, int *error) {
    QByteArray text(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlinkat(folderFd, name.constData(), text.data(), size_t(text.size()));
        if (n < 0) {
            *error = errno;
            return {};
        }
        if (n < text.size()) return text.left(n);
        text.resize(text.size() * 2);
    }
}

// As many links in a row as the system's own path walk follows.
constexpr int kMaxLinks = 40;

}  // namespace

void setSaveStepHookForTesting(std::function<bool(SaveStep, const QString &)> hook) {
    saveStepHook() = std::move(hook);
}

AtomicFileWriter::AtomicFileWriter(const QString &path) : path_(path) {}

AtomicFileWriter::~AtomicFileWriter() {
    cancel();
}

bool AtomicFileWriter::fail(const QString &why) {
    error_ = why;
    cancel();
    return false;
}

bool AtomicFileWriter::findTarget(struct stat *existing, bool *exists) {
    QByteArray path = QFile::encodeName(path_);
    for (int links = 0;; ++links) {
        QByteArray folder;
        QByteArray name;
        splitPath(path, &folder, &name);
        if (name.isEmpty() || name == "." || name == "..") return fail(systemErrorText(EISDIR));
        if (folderFd_ >= 0) ::close(folderFd_);
        folderFd_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd_ < 0) return fail(systemErrorText(errno));
        if (::fstatat(folderFd_, name.constData(), existing, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) return fail(systemErrorText(errno));
            name_ = name;
            *exists = false;
            return true;
        }
        if (S_ISLNK(existing->st_mode)) {
            if (links == kMaxLinks) return fail(systemErrorText(ELOOP));
            int why = 0;
            const QByteArray link = readLinkAt(folderFd_, name, &why);
            if (link.isNull()) return fail(systemErrorText(why));
            path = link.startsWith('/') ? link : folder + '/' + link;
            continue;
        }
        if (S_ISDIR(existing->st_mode)) return fail(systemErrorText(EISDIR));
        if (!S_ISREG(existing->st_mode)) return fail(ownFailureText(OwnFailure::NotRegularFile));
        name_ = name;
        *exists = true;
        return true;
    }
}

bool AtomicFileWriter::open() {
    cancel();
    error_.clear();
    finished_ = false;
    if (path_.isEmpty() || path_.contains(QChar(u'\0'))) return fail(ownFailureText(OwnFailure::NoFileName));
    struct stat existing;
    bool keepMode = false;
    if (!findTarget(&existing, &keepMode)) return false;
    if (keepMode && ::faccessat(folderFd_, name_.constData(), W_OK, 0) != 0) return fail(systemErrorText(errno));

    prefix_ = temporaryPrefix(name_);
    removeLeftoverTemporaries(folderFd_, prefix_);

    auto take = [&](int fd) {
        fd_ = fd;
        return !keepMode || ::fchmod(fd_, existing.st_mode & 07777) == 0 || fail(systemErrorText(errno));
    };
    // A file without a name while it is written, where the file system has
    // them: a save killed then leaves nothing behind. It is named only for
    // the rename, through /proc.
    if (::access("/proc/self/fd", F_OK) == 0) {
        const int fd = ::openat(folderFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return take(fd);
            ::close(fd);
        }
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name = prefix_ + randomLetters();
        const int fd = ::openat(folderFd_, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return fail(systemErrorText(errno));
        }
        struct stat st;
        // Locked before anything is written; should another save's clean-up
        // have removed the name in between, the file is given up.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        temporary_ = name;
        return take(fd);
    }
    return fail(ownFailureText(OwnFailure::OpenFailed));
}

bool AtomicFileWriter::giveName() {
    if (!temporary_.isEmpty()) return true;
    const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(fd_);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name = prefix_ + randomLetters();
        if (::linkat(AT_FDCWD, unnamed.constData(), folderFd_, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            temporary_ = name;
            return true;
        }
        if (errno != EEXIST) return fail(systemErrorText(errno));
    }
    return fail(ownFailureText(OwnFailure::RenameFailed));
}

bool AtomicFileWriter::write(const char *data, qint64 size) {
    if (fd_ < 0 || finished_) return fail(error_.isEmpty() ? ownFailureText(OwnFailure::WriteFailed) : error_);
    if (!stepAllowed(SaveStep::Write, path_)) return fail(systemErrorText(ENOSPC));
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, data + done, size_t(size - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(systemErrorText(errno));
        }
        done += n;
    }
    return true;
}

bool AtomicFileWriter::finish() {
    if (fd_ < 0) return fail(error_.isEmpty() ? ownFailureText(OwnFailure::WriteFailed) : error_);
    if (!stepAllowed(SaveStep::Write, path_)) return fail(systemErrorText(ENOSPC));
    if (::fsync(fd_) != 0) return fail(systemErrorText(errno));
    finished_ = true;
    return true;
}

bool AtomicFileWriter::replace() {
    if (fd_ < 0 || !finished_) return fail(error_.isEmpty() ? ownFailureText(OwnFailure::WriteFailed) : error_);
    if (!giveName()) return false;
    if (!stepAllowed(SaveStep::Replace, path_)) return fail(systemErrorText(EIO));
    // Whatever took the target's place since open() is looked at once more:
    // only a regular file is ever replaced.
    struct stat now;
    if (::fstatat(folderFd_, name_.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(now.st_mode))
        return fail(S_ISDIR(now.st_mode) ? systemErrorText(EISDIR) : ownFailureText(OwnFailure::NotRegularFile));
    if (::renameat(folderFd_, temporary_.constData(), folderFd_, name_.constData()) != 0)
        return fail(systemErrorText(errno));
    temporary_.clear();
    ::close(fd_);
    fd_ = -1;
    // The rename itself reaches the disk with the folder.
    ::fsync(folderFd_);
    ::close(folderFd_);
    folderFd_ = -1;
    return true;
}

bool AtomicFileWriter::commit() {
    return finish() && replace();
}

void AtomicFileWriter::cancel() {
    if (!temporary_.isEmpty() && folderFd_ >= 0) ::unlinkat(folderFd_, temporary_.constData(), 0);
    temporary_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (folderFd_ >= 0) ::close(folderFd_);
    folderFd_ = -1;
    finished_ = false;
}

bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error) {
    return writeFilesAtomically({{path, data}}, error);
}

bool writeFilesAtomically(const QList<FileContents> &files, QString *error) {
    std::vector<std::unique_ptr<AtomicFileWriter>> writers;
    writers.reserve(size_t(files.size()));
    for (const FileContents &file : files) {
        auto writer = std::make_unique<AtomicFileWriter>(file.path);
        if (!writer->open() || !writer->write(file.data) || !writer->finish()) {
            if (error) *error = writer->errorString();
            return false;  // every temporary is removed with its writer
        }
        writers.push_back(std::move(writer));
    }
    for (const auto &writer : writers) {
        if (!writer->replace()) {
            if (error) *error = writer->errorString();
            return false;
        }
    }
    return true;
}

bool readWholeFile(const QString &path, QByteArray *data, QString *error) {
    data->clear();
    // Regular files only: a FIFO would block the reader for ever and a device
    // such as /dev/zero would never end.
    QFile file;
    if (!openRegularFile(path, file, error)) return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error) *error = fileErrorText(file);
        return false;
    }
    *data = std::move(bytes);
    return true;
}

}  // namespace platform
