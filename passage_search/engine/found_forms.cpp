/*
 * Counts the matched texts of one kind for the found-forms window. countFoundForms drops empty
 * matches, applies the case setting, and passes the results to frequencyTable twice: once as
 * found, and once after mapping each to its dictionary word with its own case rule. frequencyTable
 * sorts the texts ordinally, lets the common run counters collapse equal neighbours into
 * tab-separated lines, splits each line into text and count, and reverses the list when required.
 * The three status texts come last.
 */
#include "passage_search/engine/found_forms.h"

#include "common/strings.h"
#include "platform/text_case.h"

#include <algorithm>

namespace marlowick {

QString applyLetterCase(const QString &text, LetterCase letterCase) {
    switch (letterCase) {
    case LetterCase::Upper: return platform::upper(text);
    case LetterCase::Lower: return platform::lower(text);
    case LetterCase::FirstUpper: return common::capitalizeFirst(text);
    case LetterCase::Unchanged: break;
    }
    return text;
}

QList<FrequencyRow> frequencyTable(QStringList texts, FrequencyOrder order, bool reversed) {
    QList<FrequencyRow> rows;
    if (texts.isEmpty()) return rows;
    // Sorting puts equal texts next to each other, so each distinct text is counted as one run.
    common::sortOrdinal(texts);
    const bool byCount = order == FrequencyOrder::Frequency;
    if (byCount)
        common::countRunsByCount(texts);
    else
        common::countRuns(texts);
    for (const QString &line : std::as_const(texts))
        rows.append({common::fieldAt(1, line, QStringLiteral("\t")),
                     common::fieldAt(0, line, QStringLiteral("\t"))});
    // countRunsByCount counts upwards; the table shows the highest count first.
    if (byCount != reversed) std::reverse(rows.begin(), rows.end());
    return rows;
}

FoundForms countFoundForms(const QStringList &matched, const FoundFormsSettings &settings,
                           const std::function<QString(const QString &)> &initialForm) {
    FoundForms out;
    for (const QString &line : matched)
        if (!line.isEmpty()) out.items.append(applyLetterCase(line, settings.letterCase));
    out.forms = frequencyTable(out.items, settings.order, settings.reversed);

    // Dictionary words: upper or lower as chosen, otherwise a capital first letter.
    const LetterCase wordCase =
        settings.letterCase == LetterCase::Upper || settings.letterCase == LetterCase::Lower
            ? settings.letterCase
            : LetterCase::FirstUpper;
    QStringList words;
    for (const QString &item : std::as_const(out.items))
        words.append(applyLetterCase(initialForm ? initialForm(item) : item, wordCase));
    out.words = frequencyTable(words, settings.order, settings.reversed);

    const qsizetype n = out.items.size();
    out.itemsStatus = QStringLiteral("Элементов: ") + QString::number(n);
    // With no items both tables report 0.
    out.formsStatus = QStringLiteral("Словоформ: ") + QString::number(n ? out.forms.size() : 0);
    out.wordsStatus = QStringLiteral("Слов: ") + QString::number(n ? out.words.size() : 0);
    return out;
}

}  // namespace marlowick
