#pragma once
// Shared by the fuzz targets: the input written to a file of this process's
// own, for the readers that take a path.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace fuzz {

// A folder of this process's own under the temporary folder (tmpfs when
// /dev/shm is there), removed at exit.
inline const QString &folder() {
    static const QString path = [] {
        const QString base = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString p = base + QStringLiteral("/suite-fuzz-%1").arg(::getpid());
        QDir().mkpath(p);
        std::atexit([] { QDir(folder()).removeRecursively(); });
        return p;
    }();
    return path;
}

// Writes the bytes to name in the folder and gives its path.
inline QString writeInput(const QString &name, QByteArrayView bytes) {
    const QString path = folder() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) std::abort();
    return path;
}

inline QByteArrayView view(const uint8_t *data, size_t size) {
    return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
}

}  // namespace fuzz
