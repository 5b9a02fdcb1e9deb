#pragma once
#include <QString>

#include <array>

namespace hethercombe {

// One tile of the launcher: a program of the suite, or one of the two further
// tools (Trevallon, Lumbreck) started the same way. The caption is also the
// name of the program file and of its help file ("<caption>.chm"), both looked
// for in the launcher's own folder.
struct Tile {
    int row;              // 1..3, top to bottom
    int column;           // 1..3, left to right
    const char16_t *caption;
    const char16_t *menuCaption;  // the item in "Запуск"; differs for Lumbreck and Wyndlass
    int functionKey;      // 2 for F2 ... 10 for F10
};

// The nine tiles row by row, which is also the order of the "Запуск" items
// (F2 to F10).
const std::array<Tile, 9> &tiles();

// The program file of a tile: curPath + "/" + caption, with no suffix. The
// path is absolute whenever curPath is, so no search path is ever consulted.
QString programPath(const QString &curPath, const Tile &tile);
// The tile's help file: curPath + "/" + caption + ".chm".
QString helpPath(const QString &curPath, const Tile &tile);
// The launcher's own help file: curPath + "/Hethercombe.chm".
QString suiteHelpPath(const QString &curPath);

// The online help page: host (common::siteHost()) +
// "/products/hethercombe/help/"; "" for an empty host, so nothing is opened.
QString onlineHelpAddress(const QString &host);

// The answer of "Проверка обновлений", given after updateCheckDelayMs.
// Nothing is requested from anywhere.
inline constexpr int updateCheckDelayMs = 1000;
QString updateCheckAnswer();

}  // namespace hethercombe
