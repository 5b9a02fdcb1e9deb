/*
 * Carries out the picture library's file commands with std::filesystem, turning each QString path
 * into local file-name bytes first. A typed name goes through refusedName, then an existence test
 * that does not follow links, then platform::isSafeComponentName again before anything changes, so
 * a taken name is reported ahead of an unsafe one. Folder copies go through copyFolderMerging,
 * which refuses a target inside its source and hands the tree to mergeTree. mergeTree and the
 * single-picture copies write through replaceFile, which unlinks an existing target before
 * copying.
 */
#include "illustration/engine/library_commands.h"

#include "common/folders.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace brindleton {

namespace {

// A typed name that is not one folder entry ("/", NUL, "." or "..") is refused
// before anything is looked up, so ".." is never reported as an existing
// character or picture. An empty name is left to the lookups: it names the
// folder itself, which exists.
bool refusedName(const QString &name) {
    // An empty name passes here so the caller's existence test finds the library folder itself and
    // reports the name as taken.
    return !name.isEmpty() && !platform::isSafeComponentName(name);
}

fs::path toPath(const QString &path) {
    // QFile::encodeName gives the bytes Qt itself uses for local file names, so the Qt and
    // std::filesystem calls here reach the same file.
    return fs::path(QFile::encodeName(path).toStdString());
}

fs::file_status linkStatus(const fs::path &path) {
    std::error_code ec;
    // The error is dropped on purpose: a missing path yields not_found, and any other failure
    // yields file_type::none, which occupied() counts as taken.
    return fs::symlink_status(path, ec);
}

bool occupied(const fs::path &path) {
    // symlink_status does not follow links, so a dangling link still occupies its name.
    return linkStatus(path).type() != fs::file_type::not_found;
}

bool occupied(const QString &path) {
    return occupied(toPath(path));
}

// Whether target is source itself or lies below it, links above both resolved.
bool insideOrSame(const fs::path &target, const fs::path &source) {
    std::error_code ec;
    const fs::path src = fs::weakly_canonical(source, ec);
    if (ec) return true;  // cannot tell: refuse
    const fs::path dst = fs::weakly_canonical(target, ec);
    if (ec) return true;
    auto s = src.begin(), d = dst.begin();
    // Source components are matched against the target's: "/a/b" against "/a/b/c" matches to the
    // end and is inside, against "/a/bc" fails on "b" versus "bc", and a target shorter than the
    // source runs out first and lies outside.
    for (; s != src.end(); ++s, ++d) {
        if (s->empty()) continue;
        if (d == dst.end() || *s != *d) return false;
    }
    return true;
}

// Replaces (or creates) target with a copy of the regular file source; an
// existing target is unlinked first, so a link there is never written through.
bool replaceFile(const fs::path &source, const fs::path &target) {
    std::error_code ec;
    const fs::file_status st = linkStatus(target);
    if (fs::is_directory(st)) return false;
    // Whatever stands there, a link included, is removed as an entry of its own; the file a link
    // points at is left alone.
    if (st.type() != fs::file_type::not_found) {
        fs::remove(target, ec);
        if (ec) return false;
    }
    // copy_options::none fails if the name was taken again after the remove, instead of
    // overwriting it.
    fs::copy_file(source, target, fs::copy_options::none, ec);
    return !ec;
}

bool mergeTree(const fs::path &from, const fs::path &to) {
    std::error_code ec;
    const fs::file_status st = linkStatus(to);
    // A link at the target is refused rather than merged into, so nothing is written through it.
    if (fs::is_symlink(st)) return false;
    if (st.type() == fs::file_type::not_found) {
        // This overload copies the attributes of the source folder onto the new one.
        fs::create_directory(to, from, ec);
        if (ec) return false;
    } else if (!fs::is_directory(st)) {
        return false;
    }
    bool ok = true;
    fs::directory_iterator it(from, ec);
    if (ec) return false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::file_status entry = linkStatus(it->path());
        const fs::path target = to / it->path().filename();
        // Links are skipped, and so are entries that are neither folders nor regular files.
        if (fs::is_symlink(entry)) continue;
        // ok stays on the right so every remaining entry is still copied after a failure; the
        // result only says whether all of them succeeded.
        if (fs::is_directory(entry)) ok = mergeTree(it->path(), target) && ok;
        else if (fs::is_regular_file(entry)) ok = replaceFile(it->path(), target) && ok;
    }
    // A failed increment ends the loop and leaves ec set, which makes the whole merge false.
    return ok && !ec;
}

QString lastComponent(const QString &folder) {
    QString path = folder;
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    return common::fileNameOf(path);
}

}  // namespace

QString placeholderPath(const QString &libraryFolder) {
    // libraryFolder ends in "/", so this gives ".../actors/unknown.jpg".
    return libraryFolder + QStringLiteral("unknown.jpg");
}

bool isPlaceholder(const QString &libraryFolder, const QString &path) {
    const QString placeholder = placeholderPath(libraryFolder);
    // The string test catches the exact spelling; platform::isSameFile also covers a path that
    // names the placeholder another way.
    return path == placeholder || platform::isSameFile(path, placeholder);
}

LibraryOutcome createCharacter(const QString &libraryFolder, const QString &name) {
    const QString path = libraryFolder + name;
    const QString failure = library_text::createFolderFailed + path;
    if (refusedName(name)) return {false, failure};
    // The existence test comes before the safety check, so an empty name, naming the library
    // folder, gets characterExists rather than the failure text.
    if (occupied(path) || QFileInfo::exists(path))
        return {false, library_text::characterExists + name};
    // mkdir makes no parents; isDir confirms a folder really stands there afterwards.
    if (!platform::isSafeComponentName(name) || !QDir().mkdir(path) || !QFileInfo(path).isDir())
        return {false, failure};
    return {true, {}};
}

LibraryOutcome renameCharacter(const QString &libraryFolder, const QString &oldName,
                               const QString &newName) {
    const QString from = libraryFolder + oldName;
    const QString to = libraryFolder + newName;
    const QString failure = library_text::renameFolderFailed + from + QStringLiteral(" в ") + to;
    if (refusedName(newName)) return {false, failure};
    if (occupied(to) || QFileInfo::exists(to))
        return {false, library_text::characterExists + newName};
    // oldName is checked only here, after the new name was found free.
    if (!platform::isSafeComponentName(oldName) || !platform::isSafeComponentName(newName))
        return {false, failure};
    std::error_code ec;
    fs::rename(toPath(from), toPath(to), ec);
    // The target is looked up again so a rename that reported success but left nothing there still
    // counts as failed.
    if (ec || !occupied(to)) return {false, failure};
    return {true, {}};
}

bool deleteCharacter(const QString &libraryFolder, const QString &name) {
    // With an empty library folder the path would be the bare name, relative to the working
    // folder.
    if (libraryFolder.isEmpty() || !platform::isSafeComponentName(name)) return false;
    const fs::path path = toPath(libraryFolder + name);
    if (!occupied(path)) return false;
    std::error_code ec;
    fs::remove_all(path, ec);  // removes links themselves, never what they point at
    // Success needs both a clean remove_all and the name gone from the disk.
    return !ec && !occupied(path);
}

bool copyFolderMerging(const QString &from, const QString &to) {
    if (from.isEmpty() || to.isEmpty() || !QFileInfo(from).isDir()) return false;
    const fs::path src = toPath(from), dst = toPath(to);
    // Blocks copying a folder into itself or its own subtree, which would recurse into the copy.
    if (insideOrSame(dst, src)) return false;
    std::error_code ec;
    // The parent's error is ignored; mergeTree fails anyway when the target folder cannot be made.
    if (dst.has_parent_path()) fs::create_directories(dst.parent_path(), ec);
    return mergeTree(src, dst);
}

bool exportCharacter(const QString &libraryFolder, const QString &name,
                     const QString &targetFolder) {
    if (!platform::isSafeComponentName(name) || targetFolder.isEmpty()) return false;
    return copyFolderMerging(libraryFolder + name, platform::joinPath(targetFolder, name));
}

bool importCharacter(const QString &libraryFolder, const QString &sourceFolder) {
    const QString name = lastComponent(sourceFolder);
    if (!platform::isSafeComponentName(name)) return false;
    return copyFolderMerging(sourceFolder, libraryFolder + name);
}

LibraryOutcome exportLibrary(const QString &libraryFolder, const QStringList &characters,
                             const QString &targetFolder) {
    // The result of each character's copy is not looked at; the outcome is always done with the
    // exported message.
    for (const QString &name : characters) exportCharacter(libraryFolder, name, targetFolder);
    return {true, library_text::libraryExported};
}

LibraryOutcome importLibrary(const QString &libraryFolder, const QString &sourceFolder) {
    QStringList folders;
    // With no sub-folders found nothing is copied and done is false, so the lists need no reload.
    if (common::foldersInFolder(sourceFolder, false, folders) == 0)
        return {false, library_text::noCharacterFolders};
    for (const QString &folder : folders) importCharacter(libraryFolder, folder);
    return {true, library_text::libraryImported};
}

bool deletePicture(const QString &libraryFolder, const QString &picturePath) {
    if (picturePath.isEmpty() || isPlaceholder(libraryFolder, picturePath)) return false;
    const fs::file_status st = linkStatus(toPath(picturePath));
    // Folders and missing paths are refused; a link is removed itself.
    if (fs::is_directory(st) || st.type() == fs::file_type::not_found) return false;
    std::error_code ec;
    fs::remove(toPath(picturePath), ec);
    return !ec;
}

bool exportPicture(const QString &picturePath, const QString &targetFolder) {
    if (picturePath.isEmpty() || targetFolder.isEmpty() || !QFileInfo(picturePath).isFile())
        return false;
    const QString target = platform::joinPath(targetFolder, common::fileNameOf(picturePath));
    // The same file counts as exported without copying, because replaceFile would unlink the
    // source before copying it.
    if (platform::isSameFile(picturePath, target)) return true;
    return replaceFile(toPath(picturePath), toPath(target));
}

int importPictures(const QString &libraryFolder, const QString &character,
                   const QStringList &files, const OverwriteQuestion &askOverwrite) {
    int copied = 0;
    if (!platform::isSafeComponentName(character)) return 0;
    for (const QString &file : files) {
        const QString name = common::fileNameOf(file);
        if (!platform::isSafeComponentName(name) || !QFileInfo(file).isFile()) continue;
        const QString target = libraryFolder + character + u'/' + name;
        if (occupied(target)) {
            // Without an askOverwrite, or when it answers no, the existing target is kept and not
            // counted.
            if (!askOverwrite || !askOverwrite(target)) continue;
            if (platform::isSameFile(file, target)) continue;  // already in place: never delete it
        }
        if (replaceFile(toPath(file), toPath(target))) ++copied;
    }
    return copied;
}

QString pictureBaseName(const QString &picturePath) {
    const QString name = common::fileNameOf(picturePath);
    // "a.b.jpg" gives "a.b"; a name without a dot is returned whole.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

LibraryOutcome renamePicture(const QString &libraryFolder, const QString &picturePath,
                             const QString &newName) {
    const QString folder = common::folderOf(picturePath);
    const QString fileName = common::fileNameOf(picturePath);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // The extension keeps its dot: ".../Ann/smile.png" renamed to "grin" targets
    // ".../Ann/grin.png"; a name without a dot gets no extension.
    const QString extension = dot < 0 ? QString() : fileName.mid(dot);
    const QString target = folder + u'/' + newName + extension;
    const QString failure =
        library_text::renameFileFailed + picturePath + QStringLiteral(" в ") + target;
    if (refusedName(newName)) return {false, failure};
    if (occupied(target) || QFileInfo::exists(target))
        return {false, library_text::pictureExists + newName};
    // The placeholder test comes after the existence test, so a taken name is reported even for
    // the placeholder.
    if (!platform::isSafeComponentName(newName) || isPlaceholder(libraryFolder, picturePath))
        return {false, failure};
    std::error_code ec;
    fs::rename(toPath(picturePath), toPath(target), ec);
    // As with characters, the target is looked up again after the rename.
    if (ec || !occupied(target)) return {false, failure};
    return {true, {}};
}

}  // namespace brindleton
