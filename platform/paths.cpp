/*
 * Small path helpers: joining a folder and a name, the program's folder, checking a single path
 * component, and telling whether two paths reach one file.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QFile>

#include <filesystem>
#include <system_error>

namespace platform {

QString joinPath(const QString &folder, const QString &name) {
    // An empty folder returns the name unchanged, leading slashes included.
    if (folder.isEmpty()) return name;
    QString head = folder;
    while (head.size() > 1 && head.endsWith(u'/')) head.chop(1);
    qsizetype skip = 0;
    while (skip < name.size() && name[skip] == u'/') ++skip;
    // The root keeps its single slash: joinPath("/", "/x") trims the name's slash and gives "/x",
    // not "//x".
    if (head == u"/") return head + name.mid(skip);
    return head + u'/' + name.mid(skip);
}

QString curPath() {
    return QCoreApplication::applicationDirPath();
}

bool isSafeComponentName(const QString &name) {
    if (name.isEmpty() || name == u"." || name == u"..") return false;
    return !name.contains(u'/') && !name.contains(QChar(u'\0'));
}

bool isSameFile(const QString &a, const QString &b) {
    std::error_code error;
    // Any filesystem failure, a missing file included, shows up in the error code rather than as
    // an exception, and then the result is false.
    return std::filesystem::equivalent(std::filesystem::path(QFile::encodeName(a).toStdString()),
                                       std::filesystem::path(QFile::encodeName(b).toStdString()), error) &&
           !error;
}

}  // namespace platform
