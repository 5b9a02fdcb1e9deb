/*
 * Holds the launcher's fixed table of nine tiles. It turns a tile into file paths by joining the
 * given folder with the tile's caption through platform::joinPath(), and it also builds the suite
 * help path, the online help address and a fixed update answer.
 */
#include "launcher/launch_table.h"

#include "platform/paths.h"

namespace hethercombe {

const std::array<Tile, 9> &tiles() {
    // The table is a function-local static built on first call, so the returned reference stays
    // valid for the whole run.
    static const std::array<Tile, 9> table = {{
        {1, 1, u"Trevallon", u"Trevallon", 2},
        {1, 2, u"Brindleton", u"Brindleton", 3},
        {1, 3, u"Orbelline", u"Orbelline", 4},
        {2, 1, u"Dalvenne", u"Dalvenne", 5},
        {2, 2, u"Marlowick", u"Marlowick", 6},
        {2, 3, u"Quenmoor", u"Quenmoor", 7},
        {3, 1, u"Tovarle", u"Tovarle", 8},
        {3, 2, u"Lumbreck", u"Места", 9},
        {3, 3, u"Wyndlass", u"Персонажи", 10},
    }};
    return table;
}

QString programPath(const QString &curPath, const Tile &tile) {
    return platform::joinPath(curPath, QString::fromUtf16(tile.caption));
}

QString helpPath(const QString &curPath, const Tile &tile) {
    return platform::joinPath(curPath, QString::fromUtf16(tile.caption) + QStringLiteral(".chm"));
}

QString suiteHelpPath(const QString &curPath) {
    return platform::joinPath(curPath, QStringLiteral("Hethercombe.chm"));
}

QString onlineHelpAddress(const QString &host) {
    // A host made only of whitespace gives an empty result. Trailing slashes are chopped, so a
    // host given with or without them yields exactly one slash before the path.
    QString base = host.trimmed();
    if (base.isEmpty()) return QString();
    while (base.endsWith(u'/')) base.chop(1);
    return base + QStringLiteral("/products/hethercombe/help/");
}

QString updateCheckAnswer() {
    return QStringLiteral("Обновлений нет");
}

}  // namespace hethercombe
