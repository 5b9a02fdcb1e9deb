#pragma once
#include <QString>
#include <QStringList>

namespace orbelline {

// The event library on disk: the folder "Темы" beside the program holds one
// folder per theme, and each theme folder one text file per event group, one
// event per line (group_file.h). The program never creates the library
// folder; a missing or unreadable one simply lists nothing.
//
//   <curPath>/Темы/Лес/Встречи.txt     theme "Лес", group "Встречи.txt"
//   <curPath>/Темы/Лес/архив/          not a group (groups are files)
//   <curPath>/Темы/.скрытая/           not a theme (hidden)
//
// Listings are sorted by name (upper-cased, ordinal), leave out hidden names
// (starting with ".") and entries that are neither files nor folders, and
// list a symlinked theme or group like the real one.
class EventLibrary {
public:
    explicit EventLibrary(QString curPath = {});

    QString curPath() const { return curPath_; }
    void setCurPath(const QString &curPath) { curPath_ = curPath; }

    // <curPath>/Темы
    QString libraryDir() const;
    // libraryDir() + "/" + theme. With no theme ("") this is the library
    // folder followed by "/", so its own files list as groups.
    QString themeFolder(const QString &theme) const;
    static QString groupPath(const QString &themeFolder, const QString &group);

    // Names of the theme folders.
    QStringList themes() const;
    // Names of the group files of a theme folder (extension included).
    static QStringList groups(const QString &themeFolder);

private:
    QString curPath_;
};

// Every event of the theme: the groups in the given order, each file's lines
// in file order, duplicates and empty lines included. Stops at the first file
// that cannot be read: *pool then holds the events read before it, and
// *failedPath and *error tell which file and why.
bool readEventPool(const QString &themeFolder, const QStringList &groups, QStringList *pool,
                   QString *failedPath = nullptr, QString *error = nullptr);

// The events list's order: Russian collation ignoring case, then case (small
// letters first), then code units, so equal lines stay together and the order
// never depends on the input order.
//   [Ёлка, Арбуз, Ель, арбуз, б, ель, яблоко, ёж]
//   -> [арбуз, Арбуз, б, ёж, Ёлка, ель, Ель, яблоко]
void sortEvents(QStringList &events);

}  // namespace orbelline
