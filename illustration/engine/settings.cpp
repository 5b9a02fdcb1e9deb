/*
 * Moves BrindletonSettings to and from an IniFile key by key: readSettings takes each stored value
 * with a fallback, writeSettings stores each field, and the two file functions wrap them with load
 * and save. The four size fields are text in the settings but integers in the file, so reading
 * keeps the number's decimal text and writing parses it back, falling back to the defaults. List
 * indices are brought into range only when read.
 */
#include "illustration/engine/settings.h"

#include "platform/ini_file.h"

#include <QFileInfo>

namespace brindleton {

namespace {

const QString kImages = QStringLiteral("Images");
const QString kColumns = QStringLiteral("Columns");
const QString kActions = QStringLiteral("Actions");
const QString kPublication = QStringLiteral("Publication");

// A value inside 0..count-1 is kept and anything else gives def: with count 5, a stored 7 or -1
// becomes the default.
int indexOrDefault(int value, int count, int def) {
    return value >= 0 && value < count ? value : def;
}

// A size field as the file stores it: its whole number, or the default.
int numberOrDefault(const QString &text, int def) {
    // "120" gives 120; "abc" or an empty field fails toInt and gives def.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : def;
}

}  // namespace

QString BrindletonSettings::columnCountText() const {
    // The index is 0-based, so index 3 gives "4"; an index outside 0..4 is taken as 3, which also
    // gives "4".
    return QString::number(indexOrDefault(columnsIndex, 5, 3) + 1);
}

void readSettings(const platform::IniFile &ini, BrindletonSettings &s) {
    // A default-constructed object supplies each flag's and index's fallback, so a missing key
    // gets the value the struct starts with.
    const BrindletonSettings d;
    s.pictureWidth = QString::number(ini.readInteger(kImages, QStringLiteral("Size"), 100));
    s.cornerRadius = QString::number(ini.readInteger(kImages, QStringLiteral("BorderRadius"), 50));
    s.roundCorners = ini.readBool(kImages, QStringLiteral("RoundCorners"), d.roundCorners);
    s.addCaptions = ini.readBool(kImages, QStringLiteral("AddText"), d.addCaptions);
    s.addAlt = ini.readBool(kImages, QStringLiteral("AddAlt"), d.addAlt);
    s.addTitle = ini.readBool(kImages, QStringLiteral("AddTitle"), d.addTitle);
    // ColumnsNumber holds the list index, not the count; an index outside 0..4 falls back to
    // d.columnsIndex.
    s.columnsIndex = indexOrDefault(ini.readInteger(kColumns, QStringLiteral("ColumnsNumber"), 3), 5,
                                    d.columnsIndex);
    s.columnWidth = QString::number(ini.readInteger(kColumns, QStringLiteral("ColumnsWidth"), 300));
    s.columnGap = QString::number(ini.readInteger(kColumns, QStringLiteral("ColumnsGap"), 40));
    s.emptyLineBefore = ini.readBool(kActions, QStringLiteral("AddEmptyLineBefore"), d.emptyLineBefore);
    s.emptyLineAfter = ini.readBool(kActions, QStringLiteral("AddEmptyLineAfter"), d.emptyLineAfter);
    s.autoUpdate = ini.readBool(kActions, QStringLiteral("AutoUpdate"), d.autoUpdate);
    s.afterInsert = indexOrDefault(ini.readInteger(kActions, QStringLiteral("Goto"), 0), 3, d.afterInsert);
    s.copyImages = indexOrDefault(ini.readInteger(kPublication, QStringLiteral("CopyImages"), 0), 2,
                                  d.copyImages);
}

void writeSettings(platform::IniFile &ini, const BrindletonSettings &s) {
    // A field holding text the page accepts but the file cannot, such as "abc", is stored as its
    // default.
    ini.writeInteger(kImages, QStringLiteral("Size"), numberOrDefault(s.pictureWidth, 100));
    ini.writeInteger(kImages, QStringLiteral("BorderRadius"), numberOrDefault(s.cornerRadius, 50));
    ini.writeBool(kImages, QStringLiteral("RoundCorners"), s.roundCorners);
    ini.writeBool(kImages, QStringLiteral("AddText"), s.addCaptions);
    ini.writeBool(kImages, QStringLiteral("AddAlt"), s.addAlt);
    ini.writeBool(kImages, QStringLiteral("AddTitle"), s.addTitle);
    ini.writeInteger(kColumns, QStringLiteral("ColumnsNumber"), s.columnsIndex);
    ini.writeInteger(kColumns, QStringLiteral("ColumnsWidth"), numberOrDefault(s.columnWidth, 300));
    ini.writeInteger(kColumns, QStringLiteral("ColumnsGap"), numberOrDefault(s.columnGap, 40));
    ini.writeBool(kActions, QStringLiteral("AddEmptyLineBefore"), s.emptyLineBefore);
    ini.writeBool(kActions, QStringLiteral("AddEmptyLineAfter"), s.emptyLineAfter);
    ini.writeBool(kActions, QStringLiteral("AutoUpdate"), s.autoUpdate);
    ini.writeInteger(kActions, QStringLiteral("Goto"), s.afterInsert);
    ini.writeInteger(kPublication, QStringLiteral("CopyImages"), s.copyImages);
}

bool readSettingsFile(const QString &path, BrindletonSettings &settings) {
    platform::IniFile ini;
    // A missing or unloadable file returns false before anything is read, so the settings keep
    // their current values.
    if (!QFileInfo::exists(path) || !ini.load(path)) return false;
    readSettings(ini, settings);
    return true;
}

bool writeSettingsFile(const QString &path, const BrindletonSettings &settings, QString *error) {
    // Keys of other sections (a hand-made note, a newer version's keys) stay.
    platform::IniFile ini;
    // The load result is not checked, so with no file all fourteen keys are still written and
    // saved.
    ini.load(path);
    writeSettings(ini, settings);
    if (ini.save(path)) return true;
    if (error) *error = ini.errorString();
    return false;
}

}  // namespace brindleton
