#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct zip;

namespace platform {

// Read-only view of a zip archive over libzip. Members are read into memory by
// name; nothing is ever extracted to disk, so a member name like "../x" can
// never reach the file system.
class ZipReader {
public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    // False when the file is missing or not a zip archive.
    bool open(const QString &path);
    void close();
    bool isOpen() const { return archive_ != nullptr; }

    int count() const;
    QStringList names() const;

    // The member's bytes, or nothing when it is missing, unreadable, or larger
    // than maxSize (a guard against archives that inflate to absurd sizes).
    std::optional<QByteArray> read(const QString &member,
                                   qint64 maxSize = qint64(1) << 31) const;
    // The same, inflating in pieces of a few megabytes and asking abort
    // between them; an abort gives nothing. The size checked against maxSize
    // is the one the archive declares, and no more than that is ever
    // inflated, so a member cannot grow past its check.
    std::optional<QByteArray> read(const QString &member, qint64 maxSize,
                                   const std::function<bool()> &abort) const;

    // Size in bytes of the member, or -1 when it is missing.
    qint64 memberSize(const QString &member) const;

    // Reads the member into buffer, which holds exactly `size` bytes (its
    // memberSize). For callers that keep a large member in memory of their
    // own. False when the member is missing, of another size or unreadable.
    bool readInto(const QString &member, char *buffer, qint64 size) const;

private:
    ::zip *archive_ = nullptr;
};

}  // namespace platform
