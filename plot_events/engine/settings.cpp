#include "plot_events/engine/settings.h"

#include "platform/ini_file.h"
#include "platform/paths.h"

#include <QFileInfo>

namespace orbelline {

QString settingsPath(const QString &curPath) {
    return platform::joinPath(curPath, QStringLiteral("Orbelline.ini"));
}

bool readShowVariants(const QString &curPath, bool current) {
    const QString path = settingsPath(curPath);
    if (!QFileInfo(path).isFile()) return current;
    platform::IniFile ini;
    if (!ini.load(path)) return current;
    return ini.readBool(QStringLiteral("View"), QStringLiteral("ShowVariants"), true);
}

bool writeShowVariants(const QString &curPath, bool show) {
    const QString path = settingsPath(curPath);
    platform::IniFile ini;
    // A file that is there but cannot be read is left alone rather than
    // replaced by one that lost its other keys; one too large for settings
    // counts as missing and is written anew.
    if (!ini.load(path) && !ini.tooLarge() && QFileInfo::exists(path)) return false;
    ini.writeBool(QStringLiteral("View"), QStringLiteral("ShowVariants"), show);
    return ini.save(path);
}

}  // namespace orbelline
