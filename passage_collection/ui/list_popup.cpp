#include "passage_collection/ui/list_popup.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace dalvenne {

void showScrollingPopup(QComboBox *box, int visibleItems) {
    box->setMaxVisibleItems(visibleItems);
    // "combobox-popup: 0" asks the style for the plain list popup, which
    // honours maxVisibleItems.
    box->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // A box whose list was made while the style still asked for the menu
    // (setEditable(false) makes it at once) keeps the menu's hidden scroll
    // bar; the list is told to show one whenever it is needed.
    box->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

}  // namespace dalvenne
