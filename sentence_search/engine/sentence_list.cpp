#include "sentence_search/engine/sentence_list.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <new>

namespace quenmoor {
namespace {

// Positions are 32-bit, so a list may hold at most this many units.
constexpr qint64 kMaxUnits = 2147483646;

}  // namespace

SentenceList::Status SentenceList::load(const QString &path) {
    message_.clear();
    const qint64 fileSize = QFileInfo(path).exists() ? QFile(path).size() : 0;
    const qint64 units = (fileSize - 2) / 2;
    if (units <= 9) {
        message_ = QStringLiteral("Пустой список файлов!");
        return Status::TooShort;
    }
    loaded_ = false;
    buf_.clear();
    pos_.clear();
    sentences_ = 0;
    if (units > kMaxUnits) {
        message_ = QStringLiteral("Недостаточно памяти!");
        return Status::NoMemory;
    }
    try {
        buf_.assign(static_cast<std::size_t>(units), 0);
    } catch (const std::bad_alloc &) {
        buf_ = {};
        message_ = QStringLiteral("Недостаточно памяти!");
        return Status::NoMemory;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(2)) {
        buf_ = {};
        message_ = QStringLiteral("Ошибка открытия файла!");
        return Status::CannotOpen;
    }
    const qint64 bytes = units * 2;
    qint64 got = 0;
    char *dst = reinterpret_cast<char *>(buf_.data());
    while (got < bytes) {
        const qint64 n = file.read(dst + got, bytes - got);
        if (n <= 0) break;
        got += n;
    }
    file.close();
    Status status = Status::Loaded;
    const qint64 unitsRead = got / 2;
    if (unitsRead < units) {
        // The unread tail stays zero: it holds no CR and so no sentence.
        std::fill(dst + unitsRead * 2, dst + bytes, 0);
        message_ = QStringLiteral("Ошибка чтения файла: length=") + QString::number(unitsRead);
        status = Status::ShortRead;
    }
    if constexpr (Q_BYTE_ORDER == Q_BIG_ENDIAN)
        for (char16_t &u : buf_) u = qFromLittleEndian(u);

    const auto crs = std::count(buf_.begin(), buf_.end(), u'\r');
    try {
        pos_.reserve(static_cast<std::size_t>(crs) + 1);
    } catch (const std::bad_alloc &) {
        buf_ = {};
        message_ = QStringLiteral("Ошибка выделения памяти для рабочего массива!");
        return Status::NoIndexMemory;
    }
    pos_.push_back(0);
    for (std::size_t k = 0; k < buf_.size(); ++k) {
        if (buf_[k] == u'\r') {
            pos_.push_back(static_cast<int>(k + 2));
            buf_[k] = 0;
        }
    }
    sentences_ = static_cast<int>(crs);
    loaded_ = true;
    return status;
}

QStringView SentenceList::sentence(int index) const {
    const std::size_t size = buf_.size();
    std::size_t begin = static_cast<std::size_t>(pos_[static_cast<std::size_t>(index)]);
    if (begin > size) begin = size;
    std::size_t end = begin;
    while (end < size && buf_[end] != 0) ++end;
    return QStringView(buf_.data() + begin, static_cast<qsizetype>(end - begin));
}

}  // namespace quenmoor
