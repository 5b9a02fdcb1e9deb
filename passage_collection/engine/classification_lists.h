#pragma once
#include <QString>
#include <QStringList>

// The classification lists beside the program that fill the marking tab's
// theme, type, quality and authors fields.
namespace dalvenne {

inline constexpr const char *kThemesFile = "teams.dat";
inline constexpr const char *kTypesFile = "types.dat";
inline constexpr const char *kQualityFile = "quality.dat";
inline constexpr const char *kAuthorsFile = "authors.dat";

// The entries of one list file: one per line, lines broken by CR LF, LF or
// CR; every line is an entry, an empty one too, but a final break starts no
// further entry. A UTF-8 or UTF-16 byte-order mark chooses that encoding;
// without one the bytes are Windows-1251. A missing or unreadable file gives
// no entries.
//
//   EF BB BF "Природа\r\nБой\r\n\r\nАвария"  ->  "Природа", "Бой", "", "Авария"
QStringList loadListFile(const QString &path);

}  // namespace dalvenne
