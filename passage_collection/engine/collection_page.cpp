#include "passage_collection/engine/collection_page.h"

namespace dalvenne {

QUrl collectionPageUrl(const QString &serviceHost) {
    const QString host = serviceHost.trimmed();
    if (host.isEmpty()) return QUrl();
    // Checked by "://" rather than by QUrl's scheme, which would take
    // "example.org:8765" for the scheme "example.org".
    const QString base = host.contains(QLatin1String("://")) ? host : QStringLiteral("http://") + host;
    return QUrl(base + QStringLiteral("/dalvenne/index.php"));
}

}  // namespace dalvenne
