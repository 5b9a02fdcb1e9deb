#include "common/host_setting.h"

namespace common {

QString hostSetting(const char *variable, const char *buildValue) {
    QString host = qEnvironmentVariableIsSet(variable) ? qEnvironmentVariable(variable)
                                                       : QString::fromUtf8(buildValue);
    host = host.trimmed();
    while (host.endsWith(u'/')) host.chop(1);
    return withDefaultScheme(host);
}

QString withDefaultScheme(const QString &host) {
    // Checked by "://" rather than by QUrl's scheme, which takes
    // "example.org:8765" for the scheme "example.org".
    if (host.isEmpty() || host.contains(QLatin1String("://"))) return host;
    return QLatin1String("http://") + host;
}

}  // namespace common
