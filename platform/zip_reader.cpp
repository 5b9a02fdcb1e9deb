/*
 * Opens a zip archive read-only through libzip and reads its members by name into memory. open
 * first drops any archive held before, and close discards the handle without writing anything
 * back. While no archive is open, count and names give empty results and read gives nothing. read
 * checks the member's declared size against a limit before allocating, then inflates it in pieces
 * so an abort callback can stop it.
 */
#include "platform/zip_reader.h"

#include <QFile>

#include <zip.h>

#include <algorithm>
#include <new>

namespace platform {

ZipReader::~ZipReader() { close(); }

bool ZipReader::open(const QString &path) {
    close();
    int error = 0;
    // The libzip error code is not kept, so every failure gives just false.
    archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    return archive_ != nullptr;
}

void ZipReader::close() {
    if (archive_) zip_discard(archive_);
    archive_ = nullptr;
}

int ZipReader::count() const {
    return archive_ ? static_cast<int>(zip_get_num_entries(archive_, 0)) : 0;
}

QStringList ZipReader::names() const {
    QStringList out;
    const int n = count();
    for (int i = 0; i < n; ++i) {
        const char *name = zip_get_name(archive_, i, ZIP_FL_ENC_GUESS);
        // An entry without a name gives an empty string, so positions in the list stay equal to
        // the entry indexes.
        out.append(name ? QString::fromUtf8(name) : QString());
    }
    return out;
}

std::optional<QByteArray> ZipReader::read(const QString &member, qint64 maxSize) const {
    return read(member, maxSize, {});
}

std::optional<QByteArray> ZipReader::read(const QString &member, qint64 maxSize,
                                          const std::function<bool()> &abort) const {
    constexpr qsizetype kPiece = qsizetype(4) << 20;
    if (!archive_) return std::nullopt;
    const QByteArray name = member.toUtf8();
    const zip_int64_t index = zip_name_locate(archive_, name.constData(), ZIP_FL_ENC_GUESS);
    if (index < 0) return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    // A member with no declared size is refused, since the buffer is sized from that value.
    if (zip_stat_index(archive_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
    // A negative maxSize counts as 0, so only empty members pass this check.
    if (st.size > static_cast<zip_uint64_t>(std::max<qint64>(maxSize, 0))) return std::nullopt;
    zip_file_t *file = zip_fopen_index(archive_, index, 0);
    if (!file) return std::nullopt;
    QByteArray bytes;
    try {
        // A declared size too large to allocate gives nothing instead of an exception.
        bytes.resize(static_cast<qsizetype>(st.size));
    } catch (const std::bad_alloc &) {
        zip_fclose(file);
        return std::nullopt;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (abort && abort()) break;
        const zip_int64_t got =
            zip_fread(file, bytes.data() + done, std::min(kPiece, bytes.size() - done));
        if (got <= 0) break;
        done += got;
    }
    zip_fclose(file);
    // An abort, a read error or data that ends early all leave done short, and the result is
    // nothing.
    if (done != bytes.size()) return std::nullopt;
    return bytes;
}

qint64 ZipReader::memberSize(const QString &member) const {
    if (!archive_) return -1;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive_, member.toUtf8().constData(), ZIP_FL_ENC_GUESS, &st) != 0 ||
        !(st.valid & ZIP_STAT_SIZE))
        return -1;
    return static_cast<qint64>(st.size);
}

bool ZipReader::readInto(const QString &member, char *buffer, qint64 size) const {
    // A missing member gives -1 here, so it fails this test for any size of 0 or more.
    if (memberSize(member) != size) return false;
    zip_file_t *file = zip_fopen(archive_, member.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    if (!file) return false;
    qint64 done = 0;
    while (done < size) {
        const zip_int64_t got = zip_fread(file, buffer + done, size - done);
        if (got <= 0) break;
        done += got;
    }
    zip_fclose(file);
    return done == size;
}

}  // namespace platform
