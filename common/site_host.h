#pragma once
#include <QString>

namespace common {

// Scheme and host of the maker's web site ("https://example.org"), for the
// About box link and the online help pages: the environment variable SITE_HOST
// when it is set (set empty, it switches the pages off), otherwise the build
// setting SITE_HOST. Empty means the commands that need it do nothing. Never
// ends in "/".
QString siteHost();

}  // namespace common
