/*
 * Reads and writes the three Marlowick options, block size, rating check box and line-break
 * option, as keys of the Search and Options sections of an ini file handled by platform::IniFile.
 */
#include "passage_search/engine/settings_file.h"

#include "platform/ini_file.h"

#include <QFileInfo>

namespace marlowick {

QString settingsFileName() {
    return QStringLiteral("Marlowick.ini");
}

bool readSettings(const QString &path, MarlowickSettings &settings) {
    // A missing file returns false before any field of `settings` is touched.
    if (!QFileInfo::exists(path)) return false;
    platform::IniFile ini;
    if (!ini.load(path)) return false;
    // The defaults passed here are the same as the struct's own defaults, so a missing key leaves
    // the value a new MarlowickSettings would have.
    settings.blockSize = ini.readInteger(QStringLiteral("Search"), QStringLiteral("BlockSize"), 1000);
    settings.addRequire = ini.readBool(QStringLiteral("Search"), QStringLiteral("AddRequire"), false);
    settings.deleteUnnecessaryLineBreaks =
        ini.readBool(QStringLiteral("Options"), QStringLiteral("DeleteUnnecessaryLineBreaks"), true);
    return true;
}

bool writeSettings(const QString &path, const MarlowickSettings &settings) {
    platform::IniFile ini;
    // Loading an existing file first keeps its other sections and keys in what is saved.
    if (QFileInfo::exists(path)) ini.load(path);
    ini.writeInteger(QStringLiteral("Search"), QStringLiteral("BlockSize"), settings.blockSize);
    ini.writeBool(QStringLiteral("Search"), QStringLiteral("AddRequire"), settings.addRequire);
    ini.writeBool(QStringLiteral("Options"), QStringLiteral("DeleteUnnecessaryLineBreaks"),
                  settings.deleteUnnecessaryLineBreaks);
    // The result is exactly whether the save succeeded.
    return ini.save(path);
}

}  // namespace marlowick
