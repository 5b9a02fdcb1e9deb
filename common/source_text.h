#pragma once
#include <QString>
#include <QStringList>

#include <vector>

namespace common {

// A text cut into words and the separator runs between them, with the offset
// of every word, so that
//     text == separators[0] + words[0] + separators[1] + ... + words[n-1] + separators[n]
// A word is a maximal run of characters that are no word delimiters
// (isDelimiter): "Кот, пёс" gives words [Кот, пёс], separators ["", ", ", ""]
// and wordStart [0, 5, 8]; "серо-буро" is one word, "а…б" two.
//
// normWords is emptied by prepare(); the caller then appends
// initialForm(lower(words[k])) for every k, before any phrase filter looks at
// the text.
class SourceText {
public:
    // Stores the text and runs prepare().
    void setText(const QString &newText);

    // Rebuilds words, separators, wordCount and wordStart from text, empties
    // normWords and sets prepared.
    void prepare();

    // Loads a UTF-8 file (byte-order mark optional) as list text, every line
    // followed by CR LF, and runs prepare(). False, with nothing changed, when
    // the file cannot be read.
    bool read(const QString &fileName);

    qint32 wordCount = 0;
    bool prepared = false;
    QString text;
    QStringList words;
    QStringList normWords;
    // wordCount + 1 runs; the first and the last may be empty.
    QStringList separators;
    // wordCount + 1 offsets (0-based, UTF-16): wordStart[k] is where word k
    // begins, the last entry the text's length.
    std::vector<qint32> wordStart;
};

}  // namespace common
