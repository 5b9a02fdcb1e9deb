#pragma once
#include <QString>
#include <QStringList>

// The small text toolkit every rule and command of Tovarle stands on: the
// case pattern of a word, the two delimiter tests, a splitter that cuts a
// text into words and the separator runs between them, and a syllable
// splitter.
namespace tovarle {

// Case pattern of a word, as casePattern() reads it and withCasePattern()
// puts it back.
enum CasePattern {
    kEmptyWord = -1,
    kLowerCase = 0,        // "москва"
    kUpperCase = 1,        // "ООО", "МОСКВа" is 2
    kCapitalised = 2,      // "Москва"
    kLowerThenUpper = 3,   // "мОсква", "iPhone"
    kNoLetterFirst = 4,    // "5-й", "-то"
};

// Letters for the case pattern are A-Z, a-z, А-Я, а-я, Ё and ё; every other
// character is neutral. After the first character an upper-case letter turns
// 0 into 3 and a lower-case letter turns 1 into 2; nothing else changes the
// code. "МОСКВа" gives 2, "Ёлка" gives 2, "5-й" gives 4, "" gives -1.
int casePattern(const QString &word);

// Puts a pattern back on a word: the first character is lowered for 0 and 3
// and raised for 1 and 2; the rest is lowered for 0 and 2 and raised for 1.
// Codes 3, 4 and -1 leave the rest as it is. Case mapping keeps the length.
QString withCasePattern(const QString &word, int code);

// The suite's word delimiters (the shared library's one definition, which
// also counts the no-break spaces). The first character of s is tested;
// "" is no delimiter.
bool isDelimiter(const QString &s);
bool isDelimiter(QChar c);

// The same without comma and full stop, so "3,14" and "2.5" stay whole.
bool isNumberDelimiter(const QString &s);
bool isNumberDelimiter(QChar c);

// Cuts text into words and the separator runs around them. Mode 1 uses
// isNumberDelimiter, any other mode isDelimiter. Afterwards
// separators.size() == words.size() + 1 and
// separators[0] + words[0] + ... + words[n-1] + separators[n] == text;
// the first and the last separator may be empty. "«Да», — сказал он." gives
// [Да, сказал, он] and ["«", "», — ", " ", "."]. Returns the word count.
int splitToWords(const QString &text, QStringList &words, QStringList &separators, int mode);

// Cuts every word of text into syllables at the gaps between its Cyrillic
// vowels; delimiters are dropped, so the list holds syllables only.
// "кошка" gives [кош, ка], "семья" [семь, я], "кто-то" [кто-, то], and a
// word with fewer than two vowels ("хм", "2020", "hello") stays whole.
// Returns the number of syllables.
int splitToSyllables(const QString &text, QStringList &syllables);

// Syllables joined by "-", with no second hyphen where a syllable already
// ends or starts with one: [кто-, то] gives "кто-то", [мо, ло, ко] "мо-ло-ко".
QString joinSyllables(const QStringList &syllables, qsizetype from = 0);

}  // namespace tovarle
