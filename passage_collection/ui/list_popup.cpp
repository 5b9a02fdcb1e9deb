#include "passage_collection/ui/list_popup.h"

#include <QComboBox>

namespace dalvenne {

void showScrollingPopup(QComboBox *box, int visibleItems) {
    box->setMaxVisibleItems(visibleItems);
    // "combobox-popup: 0" asks the style for the plain list popup, which
    // honours maxVisibleItems.
    box->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

}  // namespace dalvenne
