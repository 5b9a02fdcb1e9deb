#include "platform/atomic_file.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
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
void removeLeftoverTemporaries(const QByteArray &folder, const QByteArray &prefix) {
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    DIR *dir = ::fdopendir(::dup(dirFd));
    if (!dir) {
        ::close(dirFd);
        return;
    }
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir))
        if (isTemporaryName(entry->d_name, prefix)) names.append(QByteArray(entry->d_name));
    ::closedir(dir);
    for (const QByteArray &name : names) {
        struct stat before;
        if (::fstatat(dirFd, name.constData(), &before, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(before.st_mode) || before.st_uid != ::geteuid()) continue;
        const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) continue;
        struct stat opened;
        struct stat now;
        if (::fstat(fd, &opened) == 0 && opened.st_dev == before.st_dev && opened.st_ino == before.st_ino &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == opened.st_dev &&
            now.st_ino == opened.st_ino) {
            ::unlinkat(dirFd, name.constData(), 0);
        }
        ::close(fd);
    }
    ::close(dirFd);
}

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

bool AtomicFileWriter::open() {
    cancel();
    error_.clear();
    finished_ = false;
    if (path_.isEmpty() || path_.contains(QChar(u'\0'))) return fail(ownFailureText(OwnFailure::NoFileName));
    // Like QSaveFile: a symlink is written through to the file it names.
    const QFileInfo given(path_);
    target_ = given.isSymLink() ? given.symLinkTarget() : path_;
    const QFileInfo target(target_);
    if (target.isDir()) return fail(systemErrorText(EISDIR));
    if (target.exists() && !target.isWritable())
        return fail(systemErrorText(EACCES));

    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const QByteArray prefix = temporaryPrefix(QFile::encodeName(target.fileName()));
    removeLeftoverTemporaries(folder, prefix);

    folder_ = folder;
    prefix_ = prefix;
    struct stat existing;
    const bool keepMode = ::stat(QFile::encodeName(target_).constData(), &existing) == 0;
    auto take = [&](int fd) {
        fd_ = fd;
        return !keepMode || ::fchmod(fd_, existing.st_mode & 07777) == 0 || fail(systemErrorText(errno));
    };
    // A file without a name while it is written, where the file system has
    // them: a save killed then leaves nothing behind. It is named only for
    // the rename, through /proc.
    if (::access("/proc/self/fd", F_OK) == 0) {
        const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return take(fd);
            ::close(fd);
        }
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name = folder + "/" + prefix + randomLetters();
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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
        temporary_ = QFile::decodeName(name);
        return take(fd);
    }
    return fail(ownFailureText(OwnFailure::OpenFailed));
}

bool AtomicFileWriter::giveName() {
    if (!temporary_.isEmpty()) return true;
    const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(fd_);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray name = folder_ + "/" + prefix_ + randomLetters();
        if (::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            temporary_ = QFile::decodeName(name);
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
    if (::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(target_).constData()) != 0)
        return fail(systemErrorText(errno));
    temporary_.clear();
    ::close(fd_);
    fd_ = -1;
    // The rename itself reaches the disk with the folder.
    const int dirFd = ::open(QFile::encodeName(QFileInfo(target_).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool AtomicFileWriter::commit() {
    return finish() && replace();
}

void AtomicFileWriter::cancel() {
    if (!temporary_.isEmpty()) ::unlink(QFile::encodeName(temporary_).constData());
    temporary_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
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
