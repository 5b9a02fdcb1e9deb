#pragma once
#include <QString>

namespace platform {

// Upper and lower case, one character at a time, so the length never changes
// and positions computed on the original stay valid ("straße" stays six
// letters long; QString::toUpper would give seven). A surrogate pair is
// converted only when its counterpart is a surrogate pair as well.
QString upper(QStringView text);
QString lower(QStringView text);

}  // namespace platform
