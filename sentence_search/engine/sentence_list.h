#pragma once
#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace quenmoor {

// A loaded sentence list file, searched in place: the file's units after the
// byte-order mark in one buffer, every CR turned into U+0000, and the start
// of each sentence. Sentence j starts two units after the j-th CR (behind its
// LF); text after the last CR is not a sentence.
//
// Two sentences "Он пришёл." and "Да." (36 bytes) load as size 17, two
// sentences starting at 0 and 12.
class SentenceList {
public:
    enum class Status { Loaded, TooShort, TooLarge, NoMemory, CannotOpen, ShortRead, NoIndexMemory };

    // Positions are 32-bit: a list holds at most this many UTF-16 units after
    // its byte-order mark, so its file is at most kMaxFileBytes long (4 GB).
    static constexpr qint64 kMaxUnits = 2147483646;
    static constexpr qint64 kMaxFileBytes = 2 + 2 * kMaxUnits;
    // What load() says of a longer file.
    static QString tooLargeMessage();

    // Loads a file. A file shorter than 22 bytes (TooShort) or longer than
    // kMaxFileBytes (TooLarge) changes nothing; every other failure leaves no
    // list loaded. ShortRead means the list is
    // loaded from the units that could be read. message() says what to show.
    Status load(const QString &path);

    bool loaded() const { return loaded_; }
    int count() const { return loaded_ ? sentences_ : 0; }
    qint64 bufSize() const { return size_; }
    int position(int index) const { return pos_[static_cast<std::size_t>(index)]; }
    // Sentence i, up to the U+0000 that ended it (or the end of the data).
    QStringView sentence(int index) const;
    const QString &message() const { return message_; }

private:
    std::unique_ptr<char16_t[]> buf_;
    qint64 size_ = 0;
    std::vector<int> pos_;
    int sentences_ = 0;
    bool loaded_ = false;
    QString message_;
};

}  // namespace quenmoor
