#include "platform/ui/combo_boxes.h"

#include <QComboBox>

namespace platform {

void makeTypedTextCombo(QComboBox *box) {
    box->setEditable(true);
    box->setCompleter(nullptr);
}

}  // namespace platform
