#pragma once
#include <QString>

namespace platform {

// Text from data (a database, a file, a folder name) shown on a tab, button,
// menu item or group box: Qt reads "&" there as a shortcut marker, so "A&B"
// would show as "AB" with B underlined. The escaped text shows as it is.
//
//   tabs->addTab(platform::dataCaption(section));   // "A&B" shows "A&B"
QString dataCaption(const QString &text);

}  // namespace platform
