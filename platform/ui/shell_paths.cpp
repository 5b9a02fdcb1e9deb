/*
 * Checks an address or path before handing a URL to openUrl(). A web address is parsed strictly
 * and needs a host and an http or https scheme in any letter case. A local path must be absolute
 * and is turned into a file URL.
 */
#include "platform/ui/shell.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

bool openWebAddress(const QString &address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https") return false;
    return openUrl(url);
}

bool openLocalPath(const QString &path) {
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return false;
    return openUrl(QUrl::fromLocalFile(path));
}

bool showInFolder(const QString &filePath) {
    if (filePath.isEmpty() || !QDir::isAbsolutePath(filePath)) return false;
    // The URL opened is that of the file's parent folder, not the file itself.
    return openUrl(QUrl::fromLocalFile(QFileInfo(filePath).absolutePath()));
}

}  // namespace platform
