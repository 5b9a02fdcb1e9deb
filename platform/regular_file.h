#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

// Opening and reading files that must be ordinary files on disk. A FIFO, a
// socket or a device (also behind a symlink) is refused without ever
// blocking: the file is opened non-blocking and checked on the open handle,
// so a FIFO swapped in after a check cannot stall the reader either.
//
//   QFile file;
//   if (!platform::openRegularFile(path, file)) { /* missing, a folder, a FIFO... */ }
namespace platform {

// Opens path for reading into file (closed first) when it is a regular file
// or a symlink to one. False, with *error set when given (a Russian reason
// from platform/error_texts.h), otherwise.
bool openRegularFile(const QString &path, QFile &file, QString *error = nullptr);

// A regular file (or a symlink to one) opened for reading by offset with
// pread, checked as openRegularFile checks it, without a QFile around the
// descriptor: opening takes one open and one fstat, which gives the size
// too, where a QFile adds five more system calls for the open and its size
// (a reader of thousands of small documents pays for each of them). The
// descriptor keeps O_NONBLOCK from the open, which changes nothing for a
// regular file; it is closed when the object goes.
//
//   platform::RegularFileDescriptor file(path);
//   if (!file.isOpen()) { /* missing, a folder, a FIFO... */ }
//   ::pread(file.handle(), buffer, std::size_t(file.size()), 0);
class RegularFileDescriptor {
public:
    explicit RegularFileDescriptor(const QString &path);
    ~RegularFileDescriptor();
    RegularFileDescriptor(const RegularFileDescriptor &) = delete;
    RegularFileDescriptor &operator=(const RegularFileDescriptor &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The descriptor; -1 when the file could not be opened or is not regular.
    int handle() const { return fd_; }
    // The file's size when it was opened; 0 when it is not open.
    qint64 size() const { return size_; }

private:
    int fd_ = -1;
    qint64 size_ = 0;
};

// Why readRegularFile or readListFile gave nothing.
enum class ReadFailure { None, CannotOpen, TooLarge, Aborted, ReadError, TooManyLines };

// Reads the whole regular file in pieces of a few megabytes. A file larger
// than maxSize bytes is refused before anything is read; abort, when given,
// is asked between pieces, so a stop ends even a read of gigabytes quickly.
// On failure *data is empty.
ReadFailure readRegularFile(const QString &path, QByteArray *data, qint64 maxSize,
                            const std::function<bool()> &abort = {}, QString *error = nullptr);

// Reads a whole list file (one entry a line, lines broken by CR LF, CR or LF)
// as readRegularFile does, and refuses one of more than maxLines lines with
// TooManyLines, *data empty. The lines are counted on the bytes, where the
// suite's list files (UTF-8, Windows-1251) break their lines, so a file of
// millions of empty lines is refused before it is decoded or split. A leading
// UTF-8 byte-order mark is no line:
//   EF BB BF "a" 0D "b" 0D 0A     two lines, refused when maxLines is 1
ReadFailure readListFile(const QString &path, QByteArray *data, qint64 maxSize, qsizetype maxLines,
                         QString *error = nullptr);

}  // namespace platform
