#pragma once
#include <QString>

namespace common {

// A host the programs reach ("https://example.org"): the environment variable
// named variable when it is set (set empty, it switches the host off),
// otherwise buildValue, the build setting of the same name. Surrounding
// spaces and trailing "/" are dropped, so the result never ends in "/"; a host
// written without a scheme ("example.org", "127.0.0.1:8765") gets "http://".
QString hostSetting(const char *variable, const char *buildValue);

// The host with "http://" in front when it is written without a scheme
// ("example.org:8765" -> "http://example.org:8765"); an empty host stays empty.
QString withDefaultScheme(const QString &host);

}  // namespace common
