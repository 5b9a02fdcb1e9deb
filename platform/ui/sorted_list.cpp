/*
 * Sorts entries by Russian collation ignoring case, then fills combo boxes with the sorted list,
 * leaving nothing chosen.
 */
#include "platform/ui/sorted_list.h"

#include <QCollator>
#include <QComboBox>
#include <QLocale>

#include <algorithm>

namespace platform {

QStringList sortedForList(QStringList entries) {
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(entries.begin(), entries.end(), [&collator](const QString &a, const QString &b) {
        const int order = collator.compare(a, b);
        // Entries the collator calls equal are ordered by UTF-16 code units. For example, "Ёлка"
        // (U+0401) comes before "ёлка" (U+0451), whatever the input order.
        return order != 0 ? order < 0 : a < b;
    });
    return entries;
}

void fillSortedComboBox(QComboBox *combo, const QStringList &entries) {
    combo->clear();
    combo->addItems(sortedForList(entries));
    combo->setCurrentIndex(-1);
    // The edit text of an editable combo box is cleared explicitly, so it cannot keep showing an
    // entry that is no longer chosen.
    if (combo->isEditable()) combo->clearEditText();
}

}  // namespace platform
