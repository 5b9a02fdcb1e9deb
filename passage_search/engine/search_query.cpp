/*
 * Turns the text of a criteria memo into the text a StringFilter is set with, and prepares that
 * filter. Each line is normalised and then lower-cased, and lines that match the ignored list are
 * removed. The filter then receives that text, reduces its phrases to initial forms and is
 * prepared, in that order.
 */
#include "passage_search/engine/search_query.h"

#include "common/string_filter.h"
#include "common/strings.h"
#include "common/word_forms.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"

namespace marlowick {
namespace {

QString normalisedLowerText(const QString &text) {
    QStringList lines = platform::splitLines(text);
    // The ignored list goes through this same function, so the two lists compare line for line on
    // equal terms.
    for (QString &line : lines) line = platform::lower(normaliseListLine(line));
    return platform::listText(lines);
}

}  // namespace

QString normaliseListLine(QStringView line) {
    QString out;
    out.reserve(line.size());
    bool pendingBlank = false;
    for (QChar c : line) {
        if (c == u' ' || c == u'\t') {
            // A blank is only remembered after some text has been written, and it is only written
            // before the next character, so leading and trailing blanks disappear: "a \t b" gives
            // "a b".
            pendingBlank = !out.isEmpty();
            continue;
        }
        if (pendingBlank) out += u' ';
        pendingBlank = false;
        out += c;
    }
    return out;
}

QString criteriaText(const QString &list, const QString &ignored) {
    return common::removeListedLines(normalisedLowerText(list), normalisedLowerText(ignored));
}

void prepareFilter(common::StringFilter &filter, const QString &list, const QString &ignored,
                   const common::WordForms &forms) {
    filter.setText(criteriaText(list, ignored));
    // Reduction needs the text already set, and prepare runs last on the reduced phrases.
    filter.reduceToInitialForms(forms);
    filter.prepare();
}

}  // namespace marlowick
