#pragma once
#include <QStringList>

class QComboBox;

namespace platform {

// The old sorted list boxes ordered their entries alphabetically, ignoring
// case, by the Russian rules: "Авария", "бой", "Ёлка", "Яма", whatever order
// the entries came in. Entries that compare equal keep a fixed order (by
// code point), so the result does not depend on the input order.
QStringList sortedForList(QStringList entries);

// Replaces the combo box's entries by the sorted entries. The choice and the
// edit text are dropped (index -1, empty text).
void fillSortedComboBox(QComboBox *combo, const QStringList &entries);

}  // namespace platform
