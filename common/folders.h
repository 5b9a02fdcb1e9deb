#pragma once
#include <QString>
#include <QStringList>

// Folder listings, path pieces and whole-tree operations shared by every
// program. Paths use "/" and a full path is always built as the folder exactly
// as the caller passed it + "/" + the entry name, so "/x/books/" gives
// "/x/books//ann" (only the list form of foldersInFolder drops one
// trailing "/" first).
//
// Listing rules, the same in every walk:
// - entries come sorted by name, upper-cased and compared ordinally, so the
//   order never depends on the file system;
// - names starting with "." are hidden and skipped, as are sockets, pipes and
//   devices; a symlink to a file is listed like the file;
// - a mask is a case-insensitive name pattern ("*" any run, "?" one
//   character); "*.*" and "*" match every name, those without a dot too; a
//   mask holding "/" or "\" matches nothing, so it can never reach another
//   folder;
// - a symlinked folder is listed as a folder but never walked into, so a link
//   loop cannot make a walk endless.
// A folder that is missing or cannot be read lists nothing. None of the
// functions reports anything or throws.
namespace common {

// Files of dir matching mask, then, when recursive, each subfolder (its own
// line first when addDirs) followed by its whole walk, depth first. Every path
// is followed by CR LF.
QString filesInFolder(const QString &dir, const QString &mask, bool recursive,
                              bool addDirs);
// The same paths, appended to list (the list is not cleared).
void filesInFolder(const QString &dir, const QString &mask, bool recursive,
                           bool addDirs, QStringList &list);

// Subfolders of dir, each followed at once by its own subfolders when
// recursive; every path followed by CR LF.
QString foldersInFolder(const QString &dir, bool recursive);
// Clears list, drops one trailing "/" of dir, fills list with the folder
// paths and returns their count (0 when dir cannot be searched).
int foldersInFolder(const QString &dir, bool recursive, QStringList &list);

// Files of dir (not recursive) ending in ".OGG", ".MP3" or ".WAV", any case.
QString soundsInFolder(const QString &dir);
// Files of dir (not recursive) ending in ".JPG", ".JPEG", ".PNG" or ".GIF".
QString picturesInFolder(const QString &dir);
// The list form: clears list, fills it with the same pictures, returns the count.
int picturesInFolder(const QString &dir, QStringList &list);

// Number of "/" characters in s.
int countSlashes(const QString &s);

// The last folder name of a folder path that ends in "/": "/books/ann/" gives
// "ann". Scans backwards, passing over the first "/" and stopping at the second.
QString lastFolderName(const QString &path);
// Text before the last "/"; the whole path when it holds none.
QString folderOf(const QString &path);
// Text after the last "/" or "\"; the whole path when it holds neither.
QString fileNameOf(const QString &path);
// Text before the last "." anywhere in the string (separators do not stop the
// scan: "/my.dir/file" gives "/my"); "" when there is no dot.
QString withoutExtension(const QString &name);
// Text from the last "." to the end, dot included ("/my.dir/file" gives
// ".dir/file"); "" when there is no dot.
QString extensionOf(const QString &name);

// path + "/" unless it already ends in "/"; "" gives "/".
QString withTrailingSlash(const QString &path);
// path without the leading withTrailingSlash(base) when it starts with it (case
// counts); else path unchanged.
QString relativePath(const QString &path, const QString &base);
// path itself when it is absolute (starts with "/"), else
// withTrailingSlash(base) + path.
QString fullPath(const QString &path, const QString &base);

// Moves the folder tree to the user's trash. True only when the move
// succeeded and dir is gone; a trash that cannot be used gives false, never a
// permanent delete.
bool deleteFolderTree(const QString &dir);
// Moves the folder tree from -> to (a rename, or copy and delete across file
// systems), creating the folders above to. True only when the move succeeded
// and to exists; an existing to is never merged into: the move fails.
bool moveFolderTree(const QString &from, const QString &to);
// Copies the folder tree from -> to, symlinks copied as symlinks and never
// followed. True only when the whole tree was copied; an existing to, or a to
// inside from, makes the copy fail.
bool copyFolderTree(const QString &from, const QString &to);

// Size of the file in bytes; -1 when the path cannot be read.
qint64 fileSize(const QString &path);

}  // namespace common
