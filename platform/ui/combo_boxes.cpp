#include "platform/ui/combo_boxes.h"

#include <QComboBox>

namespace platform {

void makeTypedTextCombo(QComboBox *box) {
    box->setEditable(true);
    box->setCompleter(nullptr);
    // Enter takes the typed value but never adds it to the box's fixed list.
    box->setInsertPolicy(QComboBox::NoInsert);
}

}  // namespace platform
