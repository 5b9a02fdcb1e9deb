#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace common {

class SourceText;
class WordForms;

// One criteria list of a search (required, desired, undesired or excluding
// words and phrases), reduced to initial forms, answering whether one of its
// phrases starts at a given word of a text.
//
// A phrase is one line of the criteria text, its words separated by single
// blanks. Use: setText(criteria), reduceToInitialForms(dictionary), prepare(), then find() on
// texts whose normWords are filled:
//     "кошки\r\nСобака бежит\r\n\r\nкошки"  ->  phrases "кошка", "собака бежать"
//     (words [кошка, собака, бежать], firstWord [0, 1], wordCountOf [1, 2])
// A phrase with leading, trailing or doubled blanks has empty words and never
// matches.
//
// After prepare() the fields are read-only; they are public because the
// fragment view reads the word count of the phrase that find() reports.
class StringFilter {
public:
    // phrases = the lines of the lower-cased text; clears prepared.
    void setText(const QString &text);

    // Replaces every word of every phrase by its initial form. Between setText
    // and prepare() only (prepare() empties phrases).
    void reduceToInitialForms(const WordForms &wordForms);

    // Sorts the phrases, drops empty and repeated ones, and splits them into
    // words, firstWord and wordCountOf; empties phrases; sets prepared.
    void prepare();

    // Phrase against the text's initial forms from position on: 0 when every
    // word of the phrase matches; otherwise -1 or 1 by the first word that
    // differs (-1 also when the text ends first).
    int check(const SourceText &text, qint32 position, qint32 phrase) const;

    // The longest phrase that starts at the position (non-negative), or
    // -1 none starts there, -2 the position is outside the text, -3 the
    // filter has no phrases. Every phrase that starts at the position is
    // found. Prepares the filter first when needed.
    qint32 find(const SourceText &text, qint32 position);

    // The first phrase from the given one on (in phrase order) that starts at
    // the position, or -1.
    qint32 checkNext(const SourceText &text, qint32 position, qint32 phrase) const;

    // Appends the lines of the lower-cased text to phrases; clears prepared.
    void add(const QString &text);
    // Empties phrases and words; clears prepared.
    void clear();

    qint32 phraseCount = 0;
    bool prepared = false;
    QStringList phrases;
    QStringList words;
    std::vector<qint32> firstWord;
    std::vector<qint32> wordCountOf;

private:
    // Phrases by their first word, longest first.
    QHash<QString, std::vector<qint32>> byFirstWord_;
};

}  // namespace common
