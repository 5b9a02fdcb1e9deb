/*
 * Checks the launcher's static tile table, together with the program and help paths it builds from
 * a folder and the online help address it builds from a host.
 */
#include "launcher/launch_table.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Collects one field of every tile, in table order.
QStringList column(QString (*pick)(const hethercombe::Tile &)) {
    QStringList values;
    for (const hethercombe::Tile &tile : hethercombe::tiles()) values << pick(tile);
    return values;
}

}  // namespace

TEST(LaunchTable, TilesStandRowByRowWithTheirMenuItemsAndKeys) {
    EXPECT_EQ(column([](const hethercombe::Tile &t) { return QString::fromUtf16(t.caption); }),
              QStringList({"Trevallon", "Brindleton", "Orbelline", "Dalvenne", "Marlowick",
                           "Quenmoor", "Tovarle", "Lumbreck", "Wyndlass"}));
    EXPECT_EQ(column([](const hethercombe::Tile &t) { return QString::fromUtf16(t.menuCaption); }),
              QStringList({"Trevallon", "Brindleton", "Orbelline", "Dalvenne", "Marlowick",
                           "Quenmoor", "Tovarle", "Места", "Персонажи"}));
    // Tiles fill a three-column grid row by row, starting from F2. Index 7, for instance, gives
    // row 7 / 3 + 1 = 3, column 7 % 3 + 1 = 2 and F9.
    int index = 0;
    for (const hethercombe::Tile &tile : hethercombe::tiles()) {
        EXPECT_EQ(tile.row, index / 3 + 1);
        EXPECT_EQ(tile.column, index % 3 + 1);
        EXPECT_EQ(tile.functionKey, index + 2);  // F2 ... F10
        ++index;
    }
}

TEST(LaunchTable, FilesAreLookedForBesideTheLauncher) {
    const hethercombe::Tile &orbelline = hethercombe::tiles()[2];
    struct Case { QString curPath; QString program; QString help; QString suiteHelp; };
    // A trailing slash on the folder must not double the separator, and non-ASCII folder names
    // pass through unchanged.
    const Case cases[] = {
        {"/opt/suite", "/opt/suite/Orbelline", "/opt/suite/Orbelline.chm", "/opt/suite/Hethercombe.chm"},
        {"/opt/suite/", "/opt/suite/Orbelline", "/opt/suite/Orbelline.chm", "/opt/suite/Hethercombe.chm"},
        {"/home/автор/Программы", "/home/автор/Программы/Orbelline",
         "/home/автор/Программы/Orbelline.chm", "/home/автор/Программы/Hethercombe.chm"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hethercombe::programPath(c.curPath, orbelline), c.program);
        EXPECT_EQ(hethercombe::helpPath(c.curPath, orbelline), c.help);
        EXPECT_EQ(hethercombe::suiteHelpPath(c.curPath), c.suiteHelp);
    }
}

TEST(LaunchTable, OnlineHelpLivesUnderTheSiteHost) {
    struct Case { QString host; QString address; };
    // The host may end with a slash or not. An empty or blank host gives an empty address.
    const Case cases[] = {
        {"https://example.org", "https://example.org/products/hethercombe/help/"},
        {"https://example.org/", "https://example.org/products/hethercombe/help/"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/products/hethercombe/help/"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case &c : cases) EXPECT_EQ(hethercombe::onlineHelpAddress(c.host), c.address);
}
