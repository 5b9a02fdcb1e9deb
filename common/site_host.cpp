#include "common/site_host.h"

namespace common {

QString siteHost() {
    QString host = qEnvironmentVariableIsSet("SITE_HOST") ? qEnvironmentVariable("SITE_HOST")
                                                          : QStringLiteral(SUITE_SITE_HOST);
    host = host.trimmed();
    while (host.endsWith(u'/')) host.chop(1);
    return host;
}

}  // namespace common
