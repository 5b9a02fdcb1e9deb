#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

#include "common/large_block_allocator.h"

#include <atomic>
#include <mutex>
#include <cstdint>
#include <utility>
#include <vector>

namespace common {

// The word-form dictionary: maps any form of a Russian word to its dictionary
// (initial) form, "Кота" -> "кот", "елка" -> "ёлка".
//
// The archive given to init() holds the member "words.txt": Windows-1251 text,
// one word per line, all its forms in lower case separated by single blanks,
// the dictionary form first, and one terminating character (a blank) after
// the last form:
//     кот кота коту \r\n
//     пёс пса псу \r\n
// read() indexes every form of every line; lineOfWord finds the line of a form.
//
// Threads: read() runs once, on a background thread, and sets `loaded` last
// (release). Every other thread checks `loaded` (acquire) through the lookups,
// which answer -1 / the word unchanged until then; after loading everything
// is read-only and may be used from any number of threads.
//
// Homonyms: a form that several lines share ("мыло" is a form of "мыло" and
// of "мыть") resolves to the line whose index entry the halving search of
// lineOfWord meets first. The index is ordered by form and, among equal forms, by
// the decimal text of the line number ("10" before "9"); the answer is fixed
// for a given words.txt but is not necessarily the form's first or last line.
//
// Memory: the dictionary is kept as the Windows-1251 bytes it was read as.
// Lookups do not halve: each distinct form's answer is worked out once while
// loading and kept in a hash table sized by the number of distinct forms
// (the answers are the halving's exactly). The sorted index of every form
// occurrence exists only for the accessors form() and lineOf(), which build
// it on first use, and for a words.txt with control characters in its forms,
// which is searched by literal halving.
//
// A damaged dictionary: a words.txt over kMaxTextBytes, or with a line over
// kMaxLineBytes, is refused like an unreadable one (read() fails, nothing is
// loaded), as is one that does not fit in memory.
class WordForms {
public:
    WordForms();
    ~WordForms();
    WordForms(const WordForms &) = delete;
    WordForms &operator=(const WordForms &) = delete;

    // Remembers the archive's path; loads nothing.
    void init(const QString &archivePath);

    // Loads and indexes the dictionary. False, with `loaded` left false, when
    // the archive or its member "words.txt" is missing, unreadable or damaged
    // (see kMaxTextBytes and kMaxLineBytes) or does not fit in memory. A
    // second call after a successful one changes nothing. Never throws.
    bool read();

    // The 0-based dictionary line of the lower-cased word, or
    // -1 not loaded, -2 sorts before every form, -3 after every form,
    // -4 lies between the forms but is none of them (also for an empty
    // dictionary).
    qint32 lineOfWord(QStringView word) const;

    // Clears list and fills it with the blank-separated fields of the whole
    // line (so the terminating blank gives a last empty field); returns their
    // count. -1 not loaded; -2 line negative or not below lineCount (the list
    // is then left untouched).
    qint32 formsOfLine(qint32 line, QStringList &list) const;

    // The first form of the word's line; the word itself, unchanged (case
    // included), when it is not in the dictionary or nothing is loaded.
    // Callers pass lower-case words.
    QString initialForm(const QString &word) const;

    // Read-only view of the loaded index (valid once `loaded` is true).
    qint32 lineCount() const { return lineCount_; }
    qint32 formCount() const { return formCount_; }
    // Index entry k: its form and its dictionary line. Entries are sorted.
    // The first call builds the index (about 24 bytes per form occurrence).
    QString form(qint32 k) const;
    qint32 lineOf(qint32 k) const;
    // Dictionary line i exactly as read (terminating blank included).
    QString line(qint32 i) const;

    static constexpr qint64 kMaxTextBytes = qint64(256) << 20;
    static constexpr qint64 kMaxLineBytes = qint64(64) << 10;

    std::atomic<bool> loaded{false};
    QString path;

private:
    // One entry of the sorted index; its form is a run of bytes of text_.
    struct Entry {
        quint64 key;     // order key of the first characters (see buildIndex)
        quint32 offset;  // of the form in text_
        quint32 length;
        qint32 line;
        quint32 hash;
    };
    // One distinct form of the hash table (length 0 marks a free slot):
    // the form is a run of bytes of text_; `answer` numbers the line that
    // lineOfWord answers for it among the lines that are some form's answer.
    struct Slot {
        quint32 hash;
        quint32 offset;
        quint32 answer;
        quint16 length;
        quint16 entries;  // while loading: 1, or 2 for a form of several entries
    };
    struct Build;

    bool load();
    bool splitLines();
    std::pair<quint32, quint32> lineSpan(qint32 i) const;
    template <typename Visit>
    void forEachField(quint32 offset, quint32 length, Visit visit) const;
    bool buildHashed();
    void buildIndex() const;
    void ensureIndex() const;
    void insertForm(Build &build, quint32 at, quint32 length, quint32 hash, qint32 line);
    qint32 hashedFind(const quint8 *w, quint32 length) const;
    qint32 findSlot(QStringView word, qint32 &code) const;
    qint32 literalHalving(QStringView w) const;
    qint32 missCode(QStringView w) const;
    qint32 missCode(const quint8 *w, quint32 length) const;
    int compareWithForm(QStringView w, quint32 offset, quint32 length) const;
    int compareWithForm(const quint8 *w, quint32 length, quint32 offset, quint32 formLength) const;
    QString initFormOfLine(qint32 i) const;

    std::vector<quint8, LargeBlockAllocator<quint8>> text_;  // words.txt as read
    // Offset of the start of every 16th line (line 16 k starts at lineStarts_[k]).
    std::vector<quint32> lineStarts_;
    std::vector<Slot, LargeBlockAllocator<Slot>> slots_;
    quint32 slotMask_ = 0;
    std::vector<QString> answerForms_;  // initial form of each answer line
    std::vector<qint32> answerLines_;   // line number of each answer line
    quint32 firstOffset_ = 0, firstLength_ = 0;  // the smallest form
    quint32 lastOffset_ = 0, lastLength_ = 0;    // the largest form
    bool hashed_ = false;  // slots_ answers every lookup (see buildHashed)
    qint32 lineCount_ = 0;
    qint32 formCount_ = 0;

    // The sorted index of every form occurrence (see the class comment).
    mutable std::vector<Entry, LargeBlockAllocator<Entry>> entries_;
    mutable std::once_flag indexBuilt_;
};

}  // namespace common
