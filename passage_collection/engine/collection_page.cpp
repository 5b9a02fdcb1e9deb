/*
 * Builds the collection page address from the host setting. Spaces around the host are trimmed
 * first, so a blank setting gives no address.
 */
#include "passage_collection/engine/collection_page.h"

#include "common/host_setting.h"

namespace dalvenne {

QUrl collectionPageUrl(const QString &serviceHost) {
    const QString host = serviceHost.trimmed();
    if (host.isEmpty()) return QUrl();
    return QUrl(common::withDefaultScheme(host) + QStringLiteral("/dalvenne/index.php"));
}

}  // namespace dalvenne
