#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

#include "common/large_block_allocator.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace common {

// The word-form dictionary: maps any form of a Russian word to its dictionary
// (initial) form, "Кота" -> "кот", "елка" -> "ёлка".
//
// The archive given to Init holds the member "words.txt": Windows-1251 text,
// one word per line, all its forms in lower case separated by single blanks,
// the dictionary form first, and one terminating character (a blank) after
// the last form:
//     кот кота коту \r\n
//     пёс пса псу \r\n
// Read indexes every form of every line; GetId finds the line of a form.
//
// Threads: Read runs once, on a background thread, and sets `loaded` last
// (release). Every other thread checks `loaded` (acquire) through the lookups,
// which answer -1 / the word unchanged until then; after loading everything
// is read-only and may be used from any number of threads.
//
// Homonyms: a form that several lines share ("мыло" is a form of "мыло" and
// of "мыть") resolves to the line whose index entry the halving search of
// GetId meets first. The index is ordered by form and, among equal forms, by
// the decimal text of the line number ("10" before "9"); the answer is fixed
// for a given words.txt but is not necessarily the form's first or last line.
// Lookups do not halve: each form's answer is worked out once while loading
// and kept in a hash table, and the answers are the halving's exactly.
class WordForms {
public:
    WordForms();
    ~WordForms();
    WordForms(const WordForms &) = delete;
    WordForms &operator=(const WordForms &) = delete;

    // Remembers the archive's path; loads nothing.
    void Init(const QString &archivePath);

    // Loads and indexes the dictionary. False, with `loaded` left false, when
    // the archive or its member "words.txt" is missing or unreadable. A second
    // call after a successful one changes nothing.
    bool Read();

    // The 0-based dictionary line of the lower-cased word, or
    // -1 not loaded, -2 sorts before every form, -3 after every form,
    // -4 lies between the forms but is none of them (also for an empty
    // dictionary).
    qint32 GetId(QStringView word) const;

    // Clears list and fills it with the blank-separated fields of the whole
    // line (so the terminating blank gives a last empty field); returns their
    // count. -1 not loaded; -2 line negative or not below lineCount (the list
    // is then left untouched).
    qint32 GetForms(qint32 line, QStringList &list) const;

    // The first form of the word's line; the word itself, unchanged (case
    // included), when it is not in the dictionary or nothing is loaded.
    // Callers pass lower-case words.
    QString GetInitForm(const QString &word) const;

    // Read-only view of the loaded index (valid once `loaded` is true).
    qint32 lineCount() const { return lineCount_; }
    qint32 formCount() const { return formCount_; }
    // Index entry k: its form and its dictionary line. Entries are sorted.
    QString form(qint32 k) const;
    qint32 lineOf(qint32 k) const;
    // Dictionary line i exactly as read (terminating blank included).
    QString line(qint32 i) const;

    std::atomic<bool> loaded{false};
    QString path;

private:
    // One index entry; its form is a run of Windows-1251 bytes of text_.
    struct Entry {
        quint64 key;     // order key of the first characters (see buildIndex)
        quint32 offset;  // of the form in text_
        quint32 length;
        qint32 line;
        quint32 hash;
    };
    // Open-addressing table of the distinct forms with the initial form that
    // GetInitForm answers for each; the line GetId answers is in slotLines_.
    // A form of up to 8 bytes is kept in `form` itself, padded with zero
    // bytes; a longer one is referred to by its length and offset (see
    // longFormRecord). tags_ holds 16 bits of each slot's hash (0 for a free
    // slot), so that a probe reads the small tag array and touches only the
    // slot that matches.
    struct Slot {
        quint64 form;
        QString initForm;
    };

    void splitLines();
    void buildIndex();
    void buildAnswers();
    qint32 hashedFind(const quint8 *w, quint32 length) const;
    qint32 findSlot(QStringView word, qint32 &code) const;
    qint32 literalHalving(QStringView w) const;
    qint32 missCode(QStringView w) const;
    qint32 missCode(const quint8 *w, quint32 length) const;
    int compareWithForm(QStringView w, qint32 k) const;
    int compareWithForm(const quint8 *w, quint32 length, qint32 k) const;

    std::vector<quint8, LargeBlockAllocator<quint8>> text_;  // words.txt as read
    std::vector<std::pair<quint32, quint32>> lines_;   // offset, length in text_
    std::vector<Entry, LargeBlockAllocator<Entry>> entries_;  // the sorted index
    std::vector<QString> initForms_;                   // first field of every line
    std::vector<Slot, LargeBlockAllocator<Slot>> slots_;
    std::vector<quint16, LargeBlockAllocator<quint16>> tags_;
    std::vector<qint32, LargeBlockAllocator<qint32>> slotLines_;
    quint32 slotMask_ = 0;
    bool hashed_ = false;  // slots_ answers every lookup (see buildIndex)
    qint32 lineCount_ = 0;
    qint32 formCount_ = 0;
};

}  // namespace common
