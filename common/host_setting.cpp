#include "common/host_setting.h"

namespace common {

QString hostSetting(const char *variable, const char *buildValue) {
    QString host = qEnvironmentVariableIsSet(variable) ? qEnvironmentVariable(variable)
                                                       : QString::fromUtf8(buildValue);
    host = host.trimmed();
    while (host.endsWith(u'/')) host.chop(1);
    return host;
}

}  // namespace common
