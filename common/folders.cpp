#include "common/folders.h"

#include "platform/text_case.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace common {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

struct Entry {
    QString name;
    QString key;  // upper-cased name, the sort key
    bool folder = false;
    bool symlink = false;
};

// The visible entries of dir (files and folders; hidden names, sockets, pipes,
// devices and dangling links left out), sorted by upper-cased name. Nothing
// when dir is not a readable folder.
std::vector<Entry> readFolder(const QString &dir) {
    const QString where = dir.isEmpty() ? QStringLiteral("/") : dir;
    const QFileInfo info(where);
    if (!info.isDir() || !info.isReadable()) return {};
    const QFileInfoList found = QDir(where).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    std::vector<Entry> entries;
    entries.reserve(found.size());
    for (const QFileInfo &fi : found) {
        const QString name = fi.fileName();
        if (name.startsWith(u'.')) continue;
        // QDir lists a symlink whatever it points to: one to a FIFO, socket or
        // device (or to nothing) is left out like the thing itself.
        if (!fi.isDir() && !fi.isFile()) continue;
        entries.push_back({name, platform::upper(name), fi.isDir(), fi.isSymLink()});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.key != b.key) return a.key < b.key;
        return a.name < b.name;
    });
    return entries;
}

// "*" any run, "?" one character, everything else itself; both sides are
// already upper-cased.
bool wildcardMatch(QStringView name, QStringView mask) {
    qsizetype n = 0, m = 0, starMask = -1, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == u'?' || mask[m] == name[n])) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starName = n;
        } else if (starMask >= 0) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*') ++m;
    return m == mask.size();
}

class NameMask {
public:
    explicit NameMask(const QString &mask)
        : all_(mask == u"*.*" || mask == u"*"),
          never_(mask.contains(u'/') || mask.contains(u'\\')),
          upperMask_(platform::upper(mask)) {}
    bool matches(const QString &name) const {
        if (never_) return false;
        if (all_) return true;
        return wildcardMatch(platform::upper(name), upperMask_);
    }

private:
    bool all_;
    bool never_;
    QString upperMask_;
};

void walkFiles(const QString &dir, const NameMask &mask, bool recursive, bool addDirs,
               QStringList &out) {
    const std::vector<Entry> entries = readFolder(dir);
    for (const Entry &e : entries)
        if (!e.folder && mask.matches(e.name)) out.append(dir + u'/' + e.name);
    if (!recursive) return;
    for (const Entry &e : entries) {
        if (!e.folder) continue;
        const QString path = dir + u'/' + e.name;
        if (addDirs) out.append(path);
        if (!e.symlink) walkFiles(path, mask, true, addDirs, out);
    }
}

void walkDirs(const QString &dir, bool recursive, QStringList &out) {
    for (const Entry &e : readFolder(dir)) {
        if (!e.folder) continue;
        const QString path = dir + u'/' + e.name;
        out.append(path);
        if (recursive && !e.symlink) walkDirs(path, true, out);
    }
}

QString joinLines(const QStringList &paths) {
    QString text;
    for (const QString &p : paths) text += p + kLineEnd;
    return text;
}

QStringList filesWithTails(const QString &dir, std::initializer_list<const char16_t *> tails) {
    QStringList out;
    for (const Entry &e : readFolder(dir)) {
        if (e.folder) continue;
        for (const char16_t *tail : tails) {
            if (e.key.endsWith(QStringView(tail))) {
                out.append(dir + u'/' + e.name);
                break;
            }
        }
    }
    return out;
}

const std::initializer_list<const char16_t *> kPictureTails = {u".JPG", u".JPEG", u".PNG",
                                                               u".GIF"};

fs::path toPath(const QString &path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

// Whether anything, a dangling symlink included, is at path.
bool occupied(const fs::path &path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Copies one entry and everything below it; symlinks are copied as symlinks,
// special files make the copy fail.
bool copyTree(const fs::path &from, const fs::path &to) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(from, ec);
    if (ec) return false;
    if (fs::is_symlink(st)) {
        fs::copy_symlink(from, to, ec);
        return !ec;
    }
    if (fs::is_regular_file(st)) {
        fs::copy_file(from, to, fs::copy_options::none, ec);
        return !ec;
    }
    if (!fs::is_directory(st)) return false;
    if (!fs::create_directory(to, from, ec) || ec) return false;
    fs::directory_iterator it(from, ec);
    if (ec) return false;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return false;
        if (!copyTree(it->path(), to / it->path().filename())) return false;
    }
    return !ec;
}

// Whether target lies inside source or is source itself, symlinks above both
// resolved.
bool isInside(const fs::path &target, const fs::path &source) {
    std::error_code ec;
    const fs::path src = fs::weakly_canonical(source, ec);
    if (ec) return false;
    const fs::path dst = fs::weakly_canonical(target, ec);
    if (ec) return false;
    auto s = src.begin(), d = dst.begin();
    for (; s != src.end(); ++s, ++d) {
        if (s->empty()) continue;  // trailing separator
        if (d == dst.end() || *s != *d) return false;
    }
    return true;
}

// The preconditions every tree operation shares: from is a folder (or a
// symlink to one, which is then handled as the link itself), nothing is at to
// yet, and the folders above to exist.
bool prepareTarget(const QString &from, const QString &to, fs::path &src, fs::path &dst) {
    if (from.isEmpty() || to.isEmpty() || !QFileInfo(from).isDir()) return false;
    src = toPath(from);
    dst = toPath(to);
    if (occupied(dst)) return false;
    std::error_code ec;
    const fs::path parent = dst.parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    return !ec;
}

// rename() that never replaces an existing target (plain rename() would
// silently replace an empty folder created meanwhile).
int renameNoReplace(const fs::path &from, const fs::path &to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (occupied(to)) return EEXIST;
#endif
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

QString filesInFolder(const QString &dir, const QString &mask, bool recursive,
                              bool addDirs) {
    QStringList paths;
    filesInFolder(dir, mask, recursive, addDirs, paths);
    return joinLines(paths);
}

void filesInFolder(const QString &dir, const QString &mask, bool recursive,
                           bool addDirs, QStringList &list) {
    walkFiles(dir, NameMask(mask), recursive, addDirs, list);
}

QString foldersInFolder(const QString &dir, bool recursive) {
    QStringList paths;
    walkDirs(dir, recursive, paths);
    return joinLines(paths);
}

int foldersInFolder(const QString &dir, bool recursive, QStringList &list) {
    list.clear();
    QString folder = dir;
    if (folder.endsWith(u'/')) folder.chop(1);
    walkDirs(folder, recursive, list);
    return int(list.size());
}

QString soundsInFolder(const QString &dir) {
    return joinLines(filesWithTails(dir, {u".OGG", u".MP3", u".WAV"}));
}

QString picturesInFolder(const QString &dir) {
    return joinLines(filesWithTails(dir, kPictureTails));
}

int picturesInFolder(const QString &dir, QStringList &list) {
    list = filesWithTails(dir, kPictureTails);
    return int(list.size());
}

int countSlashes(const QString &s) {
    return int(s.count(u'/'));
}

QString lastFolderName(const QString &path) {
    QString name;
    bool passedFirst = false;
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path[i] != u'/') {
            name.prepend(path[i]);
        } else if (!passedFirst) {
            passedFirst = true;
        } else {
            break;
        }
    }
    return name;
}

QString folderOf(const QString &path) {
    const qsizetype at = path.lastIndexOf(u'/');
    return at < 0 ? path : path.left(at);
}

QString fileNameOf(const QString &path) {
    const qsizetype at = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return at < 0 ? path : path.mid(at + 1);
}

QString withoutExtension(const QString &name) {
    const qsizetype at = name.lastIndexOf(u'.');
    return at < 0 ? QString() : name.left(at);
}

QString extensionOf(const QString &name) {
    const qsizetype at = name.lastIndexOf(u'.');
    return at < 0 ? QString() : name.mid(at);
}

QString withTrailingSlash(const QString &path) {
    return path.endsWith(u'/') ? path : path + u'/';
}

QString relativePath(const QString &path, const QString &base) {
    const QString prefix = withTrailingSlash(base);
    return path.startsWith(prefix) ? path.mid(prefix.size()) : path;
}

QString fullPath(const QString &path, const QString &base) {
    if (path.startsWith(u'/')) return path;
    return withTrailingSlash(base) + path;
}

bool deleteFolderTree(const QString &dir) {
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) return false;
    // The home trash lives in the data folder, which a fresh account may not
    // have yet.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!dataHome.isEmpty()) QDir().mkpath(dataHome);
    QString inTrash;
    if (!QFile::moveToTrash(dir, &inTrash)) return false;
    if (QDir::isRelativePath(inTrash)) {
        // Qt moves the tree into "files/" of the current folder when it
        // cannot set up a trash; put it back and report the failure.
        const QDir here = QDir::current();
        const QString name = QFileInfo(inTrash).fileName();
        QDir().rename(here.absoluteFilePath(inTrash), dir);
        QFile::remove(here.absoluteFilePath(QStringLiteral("info/") + name +
                                            QStringLiteral(".trashinfo")));
        here.rmdir(QStringLiteral("files"));
        here.rmdir(QStringLiteral("info"));
        return false;
    }
    return !occupied(toPath(dir));
}

bool moveFolderTree(const QString &from, const QString &to) {
    fs::path src, dst;
    if (!prepareTarget(from, to, src, dst)) return false;
    const int error = renameNoReplace(src, dst);
    if (error == EXDEV) {
        // Another file system: copy, then delete the source for good (links
        // are removed, never followed).
        if (!copyTree(src, dst)) return false;
        std::error_code ec;
        fs::remove_all(src, ec);
        if (ec) return false;
    } else if (error != 0) {
        return false;
    }
    return occupied(dst);
}

bool copyFolderTree(const QString &from, const QString &to) {
    if (from.isEmpty() || to.isEmpty()) return false;
    if (isInside(toPath(to), toPath(from))) return false;
    fs::path src, dst;
    if (!prepareTarget(from, to, src, dst)) return false;
    return copyTree(src, dst) && occupied(dst);
}

qint64 fileSize(const QString &path) {
    const QFileInfo info(path);
    return info.exists() ? info.size() : -1;
}

}  // namespace common
