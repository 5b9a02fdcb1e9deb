/*
 * Reads and writes Dalvenne.ini in the program's folder through the platform INI helper, as
 * GLOBAL/DataBase and EDIT/DeleteMarkedText. readSettings starts from the defaults and reads the
 * file only when it exists. writeSettings loads the existing file first, so the other keys in it
 * survive the save.
 */
#include "passage_collection/engine/collection_settings.h"

#include "platform/ini_file.h"
#include "platform/paths.h"

#include <QFileInfo>

namespace dalvenne {

namespace {
const QString kGlobal = QStringLiteral("GLOBAL");
const QString kDataBase = QStringLiteral("DataBase");
const QString kEdit = QStringLiteral("EDIT");
const QString kDeleteMarkedText = QStringLiteral("DeleteMarkedText");
}  // namespace

QString settingsFilePath(const QString &folder) {
    return platform::joinPath(folder, QStringLiteral("Dalvenne.ini"));
}

QString defaultDatabasePath(const QString &folder) {
    return platform::joinPath(folder, QStringLiteral("Dalvenne.db"));
}

CollectionSettings readSettings(const QString &folder) {
    CollectionSettings settings;
    settings.databasePath = defaultDatabasePath(folder);
    const QString path = settingsFilePath(folder);
    // Without a file, the struct's default keeps the option on.
    if (!QFileInfo::exists(path)) return settings;
    // An existing file that cannot be read counts as one without the keys.
    platform::IniFile ini;
    ini.load(path);
    settings.databasePath = ini.readString(kGlobal, kDataBase, settings.databasePath);
    // The fallback here is false, unlike the struct's true, so a file that lacks the key turns the
    // option off.
    settings.deleteMarkedText = ini.readBool(kEdit, kDeleteMarkedText, false);
    return settings;
}

bool writeSettings(const QString &folder, const CollectionSettings &settings) {
    const QString path = settingsFilePath(folder);
    platform::IniFile ini;
    // A missing file loads as empty, and save then creates it.
    ini.load(path);
    ini.writeString(kGlobal, kDataBase, settings.databasePath);
    ini.writeBool(kEdit, kDeleteMarkedText, settings.deleteMarkedText);
    return ini.save(path);
}

}  // namespace dalvenne
