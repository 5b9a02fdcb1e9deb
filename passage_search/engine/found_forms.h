#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The count behind the found-forms window: the matched texts of one kind in
// the passage on show, with a letter-case setting applied, and two frequency
// tables, one of the texts as found (word forms) and one of their dictionary
// words.
//
// Example, the texts "Кота", "коту", "кот" with the case unchanged, in
// alphabetical order: word forms (Кота 1), (кот 1), (коту 1) (ordinal order,
// so the capital comes first); dictionary words (Кот 3), since the
// unchanged setting shows dictionary words with a capital first letter. In
// frequency order the highest count comes first and equal counts come in
// descending text order: (коту 1), (кот 1), (Кота 1).
namespace marlowick {

enum class LetterCase { Unchanged, Upper, Lower, FirstUpper };
enum class FrequencyOrder { Alphabet, Frequency };

struct FoundFormsSettings {
    LetterCase letterCase = LetterCase::Unchanged;
    FrequencyOrder order = FrequencyOrder::Alphabet;
    bool reversed = false;  // "Обратный порядок": both tables upside down
};

struct FrequencyRow {
    QString text;
    QString count;
    bool operator==(const FrequencyRow &) const = default;
};

struct FoundForms {
    QStringList items;          // the "Элементы" list
    QList<FrequencyRow> forms;  // word-form table, row 1 on (empty: no rows)
    QList<FrequencyRow> words;  // dictionary-word table
    // The status texts "Элементов: n", "Словоформ: n", "Слов: n".
    QString itemsStatus;
    QString formsStatus;
    QString wordsStatus;
};

// The text with the case setting applied (Upper and Lower character by
// character; FirstUpper: the first character upper, the rest lower).
QString applyLetterCase(const QString &text, LetterCase letterCase);

// The frequency table of the texts: one row per distinct text with its count,
// in ordinal text order or by count (highest first, equal counts in descending
// text order), then upside down when `reversed`.
QList<FrequencyRow> frequencyTable(QStringList texts, FrequencyOrder order, bool reversed);

// The whole count for one kind's matched texts. `initialForm` gives a text's
// dictionary word (a phrase or an unknown word comes back unchanged).
FoundForms countFoundForms(const QStringList &matched, const FoundFormsSettings &settings,
                           const std::function<QString(const QString &)> &initialForm);

}  // namespace marlowick
