/*
 * Loads a sentence list file into one UTF-16 buffer and indexes it in place. load() reads the
 * units after the two-byte mark, turns each CR into U+0000 and records where each sentence starts.
 * sentence() then returns views straight into that buffer without copying. A file that is too
 * short or too large is rejected before the open list is dropped, so that list stays loaded; every
 * later failure leaves no list loaded.
 */
#include "sentence_search/engine/sentence_list.h"

#include "common/folders.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <new>

namespace quenmoor {
QString SentenceList::tooLargeMessage() {
    return QStringLiteral("Список предложений слишком велик: программа открывает списки размером до 4 ГБ "
                          "(2 147 483 646 знаков). Открытый список остаётся открытым.");
}

SentenceList::Status SentenceList::load(const QString &path) {
    message_.clear();
    // A missing file gives -1: "too short" like an empty one.
    const qint64 fileSize = common::fileSize(path);
    // This counts the units after the two-byte mark and drops an odd last byte. A missing file
    // (-1) gives -3/2 = -1, a 21-byte file gives 9, and a 22-byte file gives 10, the smallest size
    // accepted.
    const qint64 units = (fileSize - 2) / 2;
    if (units <= 9) {
        message_ = QStringLiteral("Пустой список файлов!");
        return Status::TooShort;
    }
    // Too large to index: said plainly, and the list that is open stays.
    if (units > kMaxUnits) {
        message_ = tooLargeMessage();
        return Status::TooLarge;
    }
    // From here on the old list is gone, so every later failure leaves nothing loaded.
    loaded_ = false;
    buf_.reset();
    size_ = 0;
    pos_ = {};
    sentences_ = 0;
    buf_.reset(new (std::nothrow) char16_t[static_cast<std::size_t>(units)]);
    if (!buf_) {
        message_ = QStringLiteral("Недостаточно памяти!");
        return Status::NoMemory;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(2)) {
        buf_.reset();
        message_ = QStringLiteral("Ошибка открытия файла!");
        return Status::CannotOpen;
    }
    const qint64 bytes = units * 2;
    qint64 got = 0;
    char *dst = reinterpret_cast<char *>(buf_.get());
    while (got < bytes) {
        const qint64 n = file.read(dst + got, bytes - got);
        if (n <= 0) break;
        got += n;
    }
    file.close();
    size_ = units;
    Status status = Status::Loaded;
    const qint64 unitsRead = got / 2;
    // The unread tail (and an odd byte read) is zero: no CR, so no sentence.
    std::fill(dst + unitsRead * 2, dst + bytes, 0);
    if (unitsRead < units) {
        message_ = QStringLiteral("Ошибка чтения файла: length=") + QString::number(unitsRead);
        status = Status::ShortRead;
    }
    char16_t *const begin = buf_.get();
    char16_t *const end = begin + units;
    // The file holds little-endian units, so on a big-endian host each unit is swapped before CRs
    // are counted.
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
        for (char16_t *u = begin; u < end; ++u) *u = qFromLittleEndian(*u);

    // CRs are counted first so the index is allocated once. A failure of that allocation is the
    // only bad_alloc caught here, and it leaves no list.
    const auto crs = std::count(begin, end, u'\r');
    try {
        pos_.reserve(static_cast<std::size_t>(crs) + 1);
    } catch (const std::bad_alloc &) {
        buf_.reset();
        size_ = 0;
        message_ = QStringLiteral("Ошибка выделения памяти для рабочего массива!");
        return Status::NoIndexMemory;
    }
    pos_.push_back(0);
    for (char16_t *u = begin; u < end; ++u) {
        if (*u == u'\r') {
            // The start skips the CR and the LF assumed behind it. The largest start, kMaxUnits +
            // 1, equals INT_MAX, so the cast still fits.
            pos_.push_back(static_cast<int>(u - begin + 2));
            *u = 0;
        }
    }
    // There is one sentence per CR, so pos_ holds one more entry than count(); the last entry only
    // marks where text after the last CR begins.
    sentences_ = static_cast<int>(crs);
    loaded_ = true;
    return status;
}

QStringView SentenceList::sentence(int index) const {
    const char16_t *const data = buf_.get();
    const qint64 size = size_;
    qint64 begin = pos_[static_cast<std::size_t>(index)];
    // A CR in the very last unit, with no LF after it, puts the next start at size + 1. The start
    // is pulled back to size, which gives an empty view.
    if (begin > size) begin = size;
    const char16_t *p = data + begin;
    const char16_t *const end = data + size;
    while (p < end && *p != 0) ++p;
    return QStringView(data + begin, p - (data + begin));
}

}  // namespace quenmoor
