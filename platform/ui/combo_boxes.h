#pragma once

class QComboBox;

namespace platform {

// Makes a combo box editable for free text that is taken exactly as typed.
// Qt's editable combo box completes typed text inline from its items, so "50"
// typed over the items 100 … 5000 becomes "500" when the box loses focus; here
// nothing completes it. Enter keeps the typed text in the box and never adds
// it to the list, whose items are fixed: "40" and Enter leave 100 … 5000 as
// they were.
//
//   auto *blockSize = new QComboBox(group);
//   platform::makeTypedTextCombo(blockSize);
//   blockSize->addItems({"100", "500", "1000"});
void makeTypedTextCombo(QComboBox *box);

}  // namespace platform
