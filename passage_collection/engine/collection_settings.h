#pragma once
#include <QString>

// Dalvenne.ini beside the program: the collection file and the option
// "Удалять выбранный текст после маркировки".
//
//   [GLOBAL]
//   DataBase=/home/me/Dalvenne.db
//   [EDIT]
//   DeleteMarkedText=1
namespace dalvenne {

struct CollectionSettings {
    QString databasePath;
    bool deleteMarkedText = true;
};

// folder + "/Dalvenne.ini" and folder + "/Dalvenne.db".
QString settingsFilePath(const QString &folder);
QString defaultDatabasePath(const QString &folder);

// The settings of a program in folder. Without a settings file: the default
// database and the option on. With one: its values, a missing DataBase giving
// the default database and a missing or non-numeric DeleteMarkedText the
// option off (any other number than 0 turns it on).
CollectionSettings readSettings(const QString &folder);

// Writes both keys into the settings file, keeping everything else in it, and
// creates the file when it is missing. False when it could not be written.
bool writeSettings(const QString &folder, const CollectionSettings &settings);

}  // namespace dalvenne
