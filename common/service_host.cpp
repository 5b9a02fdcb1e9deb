#include "common/service_host.h"

#include "common/host_setting.h"

namespace common {

QString serviceHost() {
    return hostSetting("SERVICE_HOST", SUITE_SERVICE_HOST);
}

}  // namespace common
