/*
 * Creates, renames and deletes theme folders and group files directly under a given folder, and
 * checks each name with platform::isSafeComponentName before building any path. QFileInfo answers
 * whether a folder or file is there, and it follows symlinks. The local helpers use
 * std::filesystem's symlink_status instead, so a link, even a dangling one, counts as present and
 * is removed only as a link. Each edit checks the result on disk afterwards rather than relying
 * only on the call's return value.
 */
#include "plot_events/engine/library_edits.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace orbelline {

namespace {

namespace fs = std::filesystem;

QString childPath(const QString &folder, const QString &name) {
    return folder + u'/' + name;
}

fs::path fsPath(const QString &path) {
    // Goes through QFile::encodeName so that std::filesystem gets the same 8-bit file-name bytes
    // Qt would use.
    return fs::path(QFile::encodeName(path).toStdString());
}

// Whether anything (a link included, dangling or not) is at path.
bool entryExists(const QString &path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(fsPath(path), ec);
    // An error from symlink_status, such as a permission failure, counts as nothing being there.
    return !ec && status.type() != fs::file_type::not_found;
}

}  // namespace

EditResult createTheme(const QString &libraryDir, const QString &name) {
    if (!platform::isSafeComponentName(name)) return EditResult::Failed;
    const QString path = childPath(libraryDir, name);
    // An existing folder is reported before the library folder is checked; a file of that name is
    // not AlreadyExists, and mkdir then fails on it.
    if (QFileInfo(path).isDir()) return EditResult::AlreadyExists;
    if (!QFileInfo(libraryDir).isDir()) return EditResult::Failed;
    return QDir(libraryDir).mkdir(name) && QFileInfo(path).isDir() ? EditResult::Done : EditResult::Failed;
}

EditResult renameTheme(const QString &libraryDir, const QString &theme, const QString &name) {
    if (!platform::isSafeComponentName(name)) return EditResult::Failed;
    const QString target = childPath(libraryDir, name);
    // AlreadyExists depends on the new name alone and is decided before the source is checked, so
    // it is reported even when theme is empty.
    if (QFileInfo(target).isDir()) return EditResult::AlreadyExists;
    if (!platform::isSafeComponentName(theme)) return EditResult::Failed;
    const QString source = childPath(libraryDir, theme);
    // entryExists also catches a file or a dangling link at the target, which isDir misses, so the
    // rename is refused instead of being attempted onto it.
    if (!QFileInfo(source).isDir() || entryExists(target)) return EditResult::Failed;
    std::error_code ec;
    fs::rename(fsPath(source), fsPath(target), ec);
    return !ec && QFileInfo(target).isDir() ? EditResult::Done : EditResult::Failed;
}

bool deleteTheme(const QString &libraryDir, const QString &theme) {
    if (!platform::isSafeComponentName(theme)) return false;
    const fs::path path = fsPath(childPath(libraryDir, theme));
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || status.type() == fs::file_type::not_found) return false;
    // symlink_status does not follow the final link, so a linked theme shows up here as a symlink
    // rather than as its target folder.
    if (status.type() == fs::file_type::symlink)
        fs::remove(path, ec);            // the link only, never its target
    else if (status.type() == fs::file_type::directory)
        fs::remove_all(path, ec);        // does not follow links inside
    else
        return false;                    // not a theme
    // Success is judged by what remains: if remove_all stopped part-way, the entry is still there
    // and the result is false.
    return !entryExists(childPath(libraryDir, theme));
}

EditResult createGroup(const QString &themeFolder, const QString &name) {
    if (!platform::isSafeComponentName(name)) return EditResult::Failed;
    const QString path = childPath(themeFolder, name);
    // A folder of that name is not AlreadyExists; NewOnly makes the open fail on any existing
    // entry, so an existing file is never truncated.
    if (QFileInfo(path).isFile()) return EditResult::AlreadyExists;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return EditResult::Failed;
    file.close();
    return QFileInfo(path).isFile() ? EditResult::Done : EditResult::Failed;
}

EditResult renameGroup(const QString &themeFolder, const QString &group, const QString &name) {
    if (!platform::isSafeComponentName(name)) return EditResult::Failed;
    const QString target = childPath(themeFolder, name);
    if (QFileInfo(target).isFile()) return EditResult::AlreadyExists;
    if (!platform::isSafeComponentName(group)) return EditResult::Failed;
    const QString source = childPath(themeFolder, group);
    if (!QFileInfo(source).isFile() || entryExists(target)) return EditResult::Failed;
    std::error_code ec;
    fs::rename(fsPath(source), fsPath(target), ec);
    return !ec && QFileInfo(target).isFile() ? EditResult::Done : EditResult::Failed;
}

bool deleteGroup(const QString &themeFolder, const QString &group) {
    if (!platform::isSafeComponentName(group)) return false;
    const QString path = childPath(themeFolder, group);
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(fsPath(path), ec);
    // Folders are refused so that a theme-like folder is never removed here; a symlink, even one
    // to a folder, reports as a symlink and is removed as a link.
    if (ec || status.type() == fs::file_type::directory || status.type() == fs::file_type::not_found)
        return false;
    fs::remove(fsPath(path), ec);
    // Like deleteTheme, the result is whether anything is still at the path after the removal.
    return !entryExists(path);
}

}  // namespace orbelline
