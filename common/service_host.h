#pragma once
#include <QString>

namespace common {

// Scheme and host of the maker's service ("https://example.org"), for the
// requests the programs send it (alternative wordings, the collection page):
// the environment variable SERVICE_HOST when it is set (set empty, it switches
// the service off), otherwise the build setting SERVICE_HOST. Empty means the
// commands that need it do nothing. Never ends in "/".
QString serviceHost();

}  // namespace common
