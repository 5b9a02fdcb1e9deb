#pragma once
#include <QString>
#include <QStringView>

namespace common {
class StringFilter;
class WordForms;
}  // namespace common

// The criteria lists as a search takes them from the query tab's memos.
namespace marlowick {

// A list line as the search compares it: TABs become blanks, the blanks at
// both ends are dropped and every run of blanks becomes one, so a line typed
// " кот \t рыжий " is "кот рыжий".
QString normaliseListLine(QStringView line);

// The text a criteria filter is set with: every line of the list normalised
// and lower-cased, without the lines equal to a line of the ignored list
// (normalised and lower-cased the same way), each line followed by CR LF.
// An ignored line "кот" drops "кот" and "Кот " but not "кот рыжий".
QString criteriaText(const QString &list, const QString &ignored);

// Sets the filter from a list (criteriaText), reduces its phrases to initial
// forms and prepares it.
void prepareFilter(common::StringFilter &filter, const QString &list, const QString &ignored,
                   const common::WordForms &forms);

}  // namespace marlowick
