#pragma once
#include <QString>

// Changes to the event library on disk: themes are folders, groups are files
// (event_library.h). Every name is one path component: a name holding "/" or
// NUL, or "." or "..", is refused as a failure before anything is touched,
// so no typed name can reach outside the library or move a theme or group
// elsewhere. Nothing here asks or reports; the window turns the results into
// its messages.
namespace orbelline {

enum class EditResult {
    Done,
    AlreadyExists,   // the target folder (themes) or file (groups) is there
    Failed,          // refused name, nothing selected, or the file system said no
};

// Makes the folder libraryDir/name (one level: the library folder must
// exist). AlreadyExists when a folder of that name is there.
EditResult createTheme(const QString &libraryDir, const QString &name);

// Renames the theme folder `theme` to `name`. Failed when no theme is given
// (""), before anything is renamed. A symlinked theme renames only its link.
EditResult renameTheme(const QString &libraryDir, const QString &theme, const QString &name);

// Deletes the theme folder with everything in it, for good. A symlinked
// theme loses only its link; symlinks inside a theme are removed, never
// followed. Only a direct child of the library folder is ever deleted; an
// empty or refused name deletes nothing. True when the theme is gone.
bool deleteTheme(const QString &libraryDir, const QString &theme);

// Makes an empty file themeFolder/name (0 bytes). AlreadyExists when a file
// of that name is there; Failed when it could not be made.
EditResult createGroup(const QString &themeFolder, const QString &name);

// Renames the group file `group` to `name` inside the same theme folder.
// Failed when no group is given or it is not a file (a folder is never
// renamed here).
EditResult renameGroup(const QString &themeFolder, const QString &group, const QString &name);

// Deletes the group file (a symlinked group loses only its link). True when
// it is gone.
bool deleteGroup(const QString &themeFolder, const QString &group);

}  // namespace orbelline
