#pragma once
// Files written and read back by a test in its own folder.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

namespace test_support {

// Writes the bytes to path, making the folders on the way; fails the test
// when the file cannot be written whole.
inline void writeBytes(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

// The file's bytes, or nothing when it cannot be read.
inline QByteArray readBytes(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file of size bytes that holds only NULs and takes no room on disk: its
// length is set with ftruncate and nothing is written, so a test can offer a
// reader gigabytes cheaply.
inline void makeSparseFile(const QString &path, qint64 size) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << path.toStdString();
    const int truncated = ::ftruncate(fd, size);
    ::close(fd);
    ASSERT_EQ(truncated, 0) << path.toStdString();
}

}  // namespace test_support
