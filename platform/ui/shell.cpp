/*
 * Keeps one process-wide opener in a function-local static that starts empty; openUrl() sends each
 * address to it, or to QDesktopServices while it is empty.
 */
#include "platform/ui/shell.h"

#include <QDesktopServices>

namespace platform {

namespace {
UrlOpener &currentOpener() {
    static UrlOpener opener;
    return opener;
}
}  // namespace

bool openUrl(const QUrl &url) {
    const UrlOpener &opener = currentOpener();
    if (opener) return opener(url);
    return QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener opener) {
    currentOpener() = std::move(opener);
}

}  // namespace platform
