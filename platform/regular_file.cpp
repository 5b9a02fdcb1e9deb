#include "platform/regular_file.h"

#include "platform/error_texts.h"

#include <algorithm>
#include <new>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr qint64 kPiece = qint64(4) << 20;

// Whether the bytes hold more than maxLines lines, counted as splitLines
// counts the decoded text's: CR LF, CR and LF each end a line, and text after
// the last break is one more.
bool moreLinesThan(QByteArrayView bytes, qsizetype maxLines) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    qsizetype lines = 0;
    while (p < end) {
        const char c = *p++;
        if (c != '\r' && c != '\n') continue;
        if (c == '\r' && p < end && *p == '\n') ++p;
        if (++lines > maxLines) return true;
    }
    if (!bytes.isEmpty() && bytes.back() != '\r' && bytes.back() != '\n') ++lines;
    return lines > maxLines;
}

// Opens path read-only when it is a regular file or a symlink to one: the
// descriptor, its status in *st; -1 otherwise, with *error set when given.
int openRegularDescriptor(const QString &path, struct stat *st, QString *error) {
    if (path.isEmpty() || path.contains(QChar(u'\0'))) {
        if (error) *error = ownFailureText(OwnFailure::NoFileName);
        return -1;
    }
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (error) *error = systemErrorText(errno);
        return -1;
    }
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        ::close(fd);
        if (error) *error = ownFailureText(OwnFailure::NotRegularFile);
        return -1;
    }
    return fd;
}

}  // namespace

RegularFileDescriptor::RegularFileDescriptor(const QString &path) {
    struct stat st;
    fd_ = openRegularDescriptor(path, &st, nullptr);
    if (fd_ >= 0) size_ = qint64(st.st_size);
}

RegularFileDescriptor::~RegularFileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
}

bool openRegularFile(const QString &path, QFile &file, QString *error) {
    file.close();
    struct stat st;
    const int fd = openRegularDescriptor(path, &st, error);
    if (fd < 0) return false;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error) *error = fileErrorText(file);
        return false;
    }
    return true;
}

ReadFailure readRegularFile(const QString &path, QByteArray *data, qint64 maxSize,
                            const std::function<bool()> &abort, QString *error) {
    data->clear();
    QFile file;
    if (!openRegularFile(path, file, error)) return ReadFailure::CannotOpen;
    const qint64 size = file.size();
    if (size > maxSize) {
        if (error) *error = ownFailureText(OwnFailure::FileTooLarge);
        return ReadFailure::TooLarge;
    }
    QByteArray bytes;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc &) {
        if (error) *error = ownFailureText(OwnFailure::OutOfMemory);
        return ReadFailure::TooLarge;
    }
    qint64 done = 0;
    while (done < size) {
        if (abort && abort()) return ReadFailure::Aborted;
        const qint64 got = file.read(bytes.data() + done, std::min(kPiece, size - done));
        if (got < 0) {
            if (error) *error = fileErrorText(file);
            return ReadFailure::ReadError;
        }
        if (got == 0) break;  // the file shrank while we read it
        done += got;
    }
    // A file that grew meanwhile is read as far as its size said; one that
    // shrank keeps what was there.
    bytes.truncate(done);
    *data = std::move(bytes);
    return ReadFailure::None;
}

ReadFailure readListFile(const QString &path, QByteArray *data, qint64 maxSize, qsizetype maxLines,
                         QString *error) {
    const ReadFailure read = readRegularFile(path, data, maxSize, {}, error);
    if (read != ReadFailure::None) return read;
    if (moreLinesThan(*data, maxLines)) {
        data->clear();
        if (error) *error = ownFailureText(OwnFailure::TooManyLines);
        return ReadFailure::TooManyLines;
    }
    return ReadFailure::None;
}

}  // namespace platform
