#include "common/site_host.h"

#include "common/host_setting.h"

namespace common {

QString siteHost() {
    return hostSetting("SITE_HOST", SUITE_SITE_HOST);
}

}  // namespace common
