#pragma once
#include <QColor>
#include <QString>

namespace platform {
class IniFile;
}

namespace brindleton {

// Brindleton's settings as the settings dialog shows them. The page values
// are kept as the text of their fields, because the page carries them as
// written ("abc" in the size field gives "width: abcpx"); only the settings
// file turns them into numbers.
struct BrindletonSettings {
    // "Изображения"
    QString pictureWidth = QStringLiteral("100");   // CSS width of a picture
    QString cornerRadius = QStringLiteral("50");
    bool roundCorners = true;
    bool addCaptions = true;       // stored only
    bool addAlt = true;            // stored only
    bool addTitle = true;          // stored only
    // "HTML вид"
    int columnsIndex = 3;          // 0..4: "1".."5" columns
    QString columnWidth = QStringLiteral("300");
    QString columnGap = QStringLiteral("40");
    // "Ввод"
    bool emptyLineBefore = true;
    bool emptyLineAfter = true;
    bool autoUpdate = true;        // rebuild the preview after a change
    int afterInsert = 0;           // 0 next phrase, 1 next line, 2 nothing
    // "Публикация"
    int copyImages = 0;            // 0 only the pictures used, 1 all

    bool operator==(const BrindletonSettings &) const = default;

    // The column count as the page writes it: "1".."5".
    QString columnCountText() const;
};

// The font of the page text. It is not stored in the settings file.
struct PageFont {
    QString family = QStringLiteral("Tahoma");
    int points = 8;
    QColor color = Qt::black;

    bool operator==(const PageFont &) const = default;
};

// Brindleton.ini: four sections and fourteen keys, written in a fixed order
// with flags as 1/0.
//
//   [Images]      Size BorderRadius RoundCorners AddText AddAlt AddTitle
//   [Columns]     ColumnsNumber (the list index) ColumnsWidth ColumnsGap
//   [Actions]     AddEmptyLineBefore AddEmptyLineAfter AutoUpdate Goto
//   [Publication] CopyImages
//
// Reading leaves the settings alone when the file does not exist; a value that
// is missing or not a number gives that key's default. Indices outside their
// lists are taken as the default. Writing a size field that is not a whole
// number writes its default (100, 50, 300, 40).
inline constexpr const char *kSettingsFileName = "Brindleton.ini";

bool readSettingsFile(const QString &path, BrindletonSettings &settings);
bool writeSettingsFile(const QString &path, const BrindletonSettings &settings,
                       QString *error = nullptr);

void readSettings(const platform::IniFile &ini, BrindletonSettings &settings);
void writeSettings(platform::IniFile &ini, const BrindletonSettings &settings);

}  // namespace brindleton
