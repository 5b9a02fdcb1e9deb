/*
 * Maps the library's themes and groups to paths under curPath and lists them by name. It also
 * reads a theme's chosen groups into one event pool and puts events into collation order. Listings
 * come from the common folder helpers and are cut down to names relative to their folder.
 * readEventPool builds each group's path with groupPath and stops at the first group readGroupFile
 * refuses. sortEvents reorders the list it is given in place.
 */
#include "plot_events/engine/event_library.h"

#include "common/folders.h"
#include "platform/paths.h"
#include "plot_events/engine/group_file.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace orbelline {

namespace {

// The names of full paths that all start with prefix.
QStringList namesAfter(const QStringList &paths, const QString &prefix) {
    QStringList names;
    names.reserve(paths.size());
    // A path that does not start with the prefix falls back to common::fileNameOf, so every listed
    // path still yields a name; with prefix "/a/Темы/", "/a/Темы/Лес" gives "Лес".
    for (const QString &path : paths)
        names.append(path.startsWith(prefix) ? path.mid(prefix.size()) : common::fileNameOf(path));
    return names;
}

}  // namespace

EventLibrary::EventLibrary(QString curPath) : curPath_(std::move(curPath)) {}

QString EventLibrary::libraryDir() const {
    return platform::joinPath(curPath_, QStringLiteral("Темы"));
}

QString EventLibrary::themeFolder(const QString &theme) const {
    return libraryDir() + u'/' + theme;
}

QString EventLibrary::groupPath(const QString &themeFolder, const QString &group) {
    return themeFolder + u'/' + group;
}

QStringList EventLibrary::themes() const {
    QStringList paths;
    common::foldersInFolder(libraryDir(), false, paths);
    return namesAfter(paths, libraryDir() + u'/');
}

QStringList EventLibrary::groups(const QString &themeFolder) {
    QStringList paths;
    common::filesInFolder(themeFolder, QStringLiteral("*.*"), false, false, paths);
    return namesAfter(paths, themeFolder + u'/');
}

bool readEventPool(const QString &themeFolder, const QStringList &groups, QStringList *pool,
                   QString *failedPath, QString *error) {
    // The pool is cleared first, so after a failure it holds only the groups read in this call and
    // nothing left over from a previous call.
    pool->clear();
    for (const QString &group : groups) {
        const QString path = EventLibrary::groupPath(themeFolder, group);
        GroupText text;
        // error goes straight to readGroupFile, which fills it; failedPath is set here, and only
        // when the caller gave one.
        if (!readGroupFile(path, &text, error)) {
            if (failedPath) *failedPath = path;
            return false;
        }
        pool->append(groupLines(text));
    }
    return true;
}

void sortEvents(QStringList &events) {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QCollator caseless(russian);
    caseless.setCaseSensitivity(Qt::CaseInsensitive);
    QCollator cased(russian);
    cased.setCaseSensitivity(Qt::CaseSensitive);
    // Sort keys once per line; comparing keys is far cheaper than collating.
    struct Keyed {
        QCollatorSortKey caseless;
        QCollatorSortKey cased;
        QString text;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(events.size());
    // Each line's text is moved into its entry, leaving the strings in events empty until the copy
    // back below; events keeps its size, so the indexes still line up.
    for (QString &e : events) keyed.push_back({caseless.sortKey(e), cased.sortKey(e), std::move(e)});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (const int c = a.caseless.compare(b.caseless)) return c < 0;
        if (const int c = a.cased.compare(b.cased)) return c < 0;
        // The last tie-break on raw UTF-16 code units makes the order total, so lines that are
        // equal under both collators still sort the same way whatever the input order.
        return a.text < b.text;
    });
    // Moves the sorted texts back into the caller's list, one per original slot.
    for (qsizetype i = 0; i < events.size(); ++i) events[i] = std::move(keyed[size_t(i)].text);
}

}  // namespace orbelline
