#include "common/host_setting.h"

namespace common {

QString hostSetting(const char *variable, const char *buildValue) {
    QString host = qEnvironmentVariableIsSet(variable) ? qEnvironmentVariable(variable)
                                                       : QString::fromUtf8(buildValue);
    host = host.trimmed();
    while (host.endsWith(u'/')) host.chop(1);
    // "127.0.0.1:8765" or "example.org" means plain http. Checked by "://"
    // rather than by QUrl's scheme, which takes "example.org:8765" for the
    // scheme "example.org".
    if (!host.isEmpty() && !host.contains(QLatin1String("://"))) host.prepend(QLatin1String("http://"));
    return host;
}

}  // namespace common
