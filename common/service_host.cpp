#include "common/service_host.h"

namespace common {

QString serviceHost() {
    QString host = qEnvironmentVariableIsSet("SERVICE_HOST") ? qEnvironmentVariable("SERVICE_HOST")
                                                             : QStringLiteral(SUITE_SERVICE_HOST);
    host = host.trimmed();
    while (host.endsWith(u'/')) host.chop(1);
    return host;
}

}  // namespace common
