#include "platform/ui/style.h"

#include <QApplication>

namespace platform {

void applyNamedStyle(QApplication &app, const QString &name) {
    Q_UNUSED(app);
    Q_UNUSED(name);
}

}  // namespace platform
