#pragma once

class QComboBox;

namespace dalvenne {

// Makes the box drop down at most visibleItems entries at a time, with a
// scroll bar for the rest. Some styles (Fusion among them) open a choice-only
// box as a menu as tall as the screen and ignore QComboBox::maxVisibleItems;
// here the list is a scrolling list with its scroll bar in every style, also
// for a box made choice-only before this call.
void showScrollingPopup(QComboBox *box, int visibleItems);

}  // namespace dalvenne
