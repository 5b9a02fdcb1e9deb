#pragma once
#include <QString>
#include <QStringList>

#include <vector>

namespace quenmoor {

// Lower-cases a text and turns every run of the separators
// blank TAB , ; : . ! ? " ' ` ( ) { } [ ] into one blank, then trims it:
//   «Он сказал: "Нет!"» -> "он сказал нет"   (guillemets and dashes stay)
QString cleanSentence(QStringView text);
// The same into a buffer the caller reuses, so a search over millions of
// sentences allocates nothing per sentence.
void cleanSentenceInto(QStringView text, QString &out);

// The conditions of one sentence search, each already cleaned. Matching is by
// characters, not whole words: a beginning "он" also matches "она ушла", a
// word "кот" also matches inside "котёнок".
struct SentenceQuery {
    QString BeginStr;
    QString EndStr;
    QStringList FindWords;      // one entry per memo line; empty lines stay
    bool FindFixedPos = false;  // the words must occur in list order

    // Cleans the typed conditions.
    static SentenceQuery fromInput(const QString &begin, const QString &end,
                                   const QStringList &wordLines, bool inOrder);

    // True when the cleaned sentence meets every set condition.
    bool checkSentence(QStringView s) const;
};

}  // namespace quenmoor

namespace quenmoor {

class SentenceList;

// Indexes of the sentences of a loaded list that meet the query, in list
// order. Each sentence is cleaned straight from the list's buffer.
std::vector<int> findSentences(const SentenceList &list, const SentenceQuery &query);

}  // namespace quenmoor
