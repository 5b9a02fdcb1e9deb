/*
 * Doubles each ampersand so Qt shows data text literally: "A&B" becomes "A&&B".
 */
#include "platform/ui/captions.h"

namespace platform {

QString dataCaption(const QString &text) {
    QString escaped = text;
    escaped.replace(u'&', QStringLiteral("&&"));
    return escaped;
}

}  // namespace platform
