#pragma once
#include <QString>
#include <QUrl>

namespace dalvenne {

// The address of the shared collection page on the service host: the host
// setting plus "/dalvenne/index.php". A host given without a scheme is
// reached over http: "127.0.0.1:8765" and "example.org" mean
// "http://127.0.0.1:8765" and "http://example.org"; "https://example.org"
// stays as it is. An empty host gives an empty address (no page is set).
QUrl collectionPageUrl(const QString &serviceHost);

}  // namespace dalvenne
