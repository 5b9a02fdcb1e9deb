/*
 * Decides, before Qt WebEngine is created, whether its Chromium can start in this process, and
 * words the reason when it cannot. ofThisProcess gathers the environment, arguments, Qt's folders
 * and the user ids. It probes user namespaces in a forked child only when the sandbox is on and
 * the process is not root. webEngineStartProblem then checks in a fixed order: the helper program,
 * the resources file, a switched-off sandbox (which ends the checks with no problem), root, and
 * user namespaces. The first check that fails gives the message.
 */
#include "platform/web/web_engine_start.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

#include <fcntl.h>
#include <sched.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

namespace {

const char kHelperName[] = "QtWebEngineProcess";
const char kResourcesFile[] = "qtwebengine_resources.pak";

// Where Qt WebEngine looks for a file it cannot do without, in its order:
// only the folder or file the variable names when that is set, else its
// default places. Qt ends the program when none of them holds the file.
QStringList candidates(const QProcessEnvironment &environment, const char *variable, const QStringList &folders,
                       const QString &fileName, bool variableNamesTheFile)
{
    // A variable that is set but empty counts as unset, so the default places are searched.
    const QString fromEnvironment = environment.value(QLatin1String(variable));
    if (!fromEnvironment.isEmpty())
        return {variableNamesTheFile ? fromEnvironment : fromEnvironment + QLatin1Char('/') + fileName};
    QStringList out;
    // Empty folders, such as the application folder when there is no QCoreApplication, are left
    // out rather than searched as "/" plus the file name.
    for (const QString &folder : folders)
        if (!folder.isEmpty())
            out.append(folder + QLatin1Char('/') + fileName);
    return out;
}

bool anyIsFile(const QStringList &paths)
{
    for (const QString &path : paths)
        if (QFileInfo(path).isFile())
            return true;
    return false;
}

// The arguments in QTWEBENGINE_CHROMIUM_FLAGS, split at white space as the
// engine splits them (quotes group an argument).
QStringList splitFlags(const QString &flags)
{
    QStringList out;
    QString current;
    // any marks an argument that has begun, so a pair of empty quotes still gives an empty
    // argument while runs of spaces give none. For example, a "b c" "" splits into a, b c and one
    // empty argument.
    bool quoted = false, any = false;
    for (const QChar c : flags) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c.isSpace() && !quoted) {
            if (any)
                out.append(current);
            current.clear();
            any = false;
        } else {
            current.append(c);
            any = true;
        }
    }
    if (any)
        out.append(current);
    return out;
}

// Chromium's test for a sandbox made of user namespaces: a child in a new
// user namespace that maps its own ids, as the sandbox's first step does.
// The child only makes system calls before it ends, so it is safe in a
// program with threads.
bool canMakeUserNamespace()
{
    char uidMap[64], gidMap[64];
    // Each map sends the id to itself for a range of one. The text is formatted before fork so the
    // child only makes system calls.
    const int uidLength = std::snprintf(uidMap, sizeof uidMap, "%u %u 1\n", unsigned(geteuid()), unsigned(geteuid()));
    const int gidLength = std::snprintf(gidMap, sizeof gidMap, "%u %u 1\n", unsigned(getegid()), unsigned(getegid()));
    const auto writeFile = [](const char *path, const char *text, int length) {
        const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool written = ::write(fd, text, size_t(length)) == length;
        ::close(fd);
        return written;
    };
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (::unshare(CLONE_NEWUSER) != 0)
            ::_exit(1);
        // An unprivileged process must deny setgroups before it may write gid_map. A kernel
        // without the file (ENOENT) does not ask for this step.
        if (!writeFile("/proc/self/setgroups", "deny", 4) && errno != ENOENT)
            ::_exit(1);
        const bool mapped = writeFile("/proc/self/gid_map", gidMap, gidLength)
                            && writeFile("/proc/self/uid_map", uidMap, uidLength);
        ::_exit(mapped ? 0 : 1);
    }
    int status = 0;
    // An interrupted wait is retried, and any other error counts as no user namespaces.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool webEngineSandboxSwitchedOff(const QProcessEnvironment &environment, const QStringList &arguments)
{
    if (environment.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")))
        return true;
    QStringList flags;
    // When the variable is set, even to an empty value, the command line is not looked at.
    if (environment.contains(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"))) {
        flags = splitFlags(environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")));
    } else {
        const qsizetype start = arguments.indexOf(QStringLiteral("--webEngineArgs"));
        if (start >= 0)
            flags = arguments.mid(start + 1);
    }
    // Chromium takes a switch with one or two dashes, and with a value.
    for (const QString &flag : flags) {
        // A flag without a leading dash gets an empty name and never matches. Both --no-sandbox=1
        // and -no-sandbox do match.
        const QString name = flag.startsWith(QLatin1String("--")) ? flag.mid(2)
                             : flag.startsWith(QLatin1Char('-'))  ? flag.mid(1)
                                                                  : QString();
        if (name.section(QLatin1Char('='), 0, 0) == QLatin1String("no-sandbox"))
            return true;
    }
    return false;
}

WebEngineSurroundings WebEngineSurroundings::ofThisProcess()
{
    WebEngineSurroundings s;
    s.asRoot = ::getuid() == 0 || ::geteuid() == 0;
    s.environment = QProcessEnvironment::systemEnvironment();
    // Without an application object, the arguments and the application folder stay empty, and
    // candidates skips that folder.
    if (QCoreApplication::instance()) {
        s.arguments = QCoreApplication::arguments();
        s.applicationFolder = QCoreApplication::applicationDirPath();
    }
    s.libraryExecutablesFolder = QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath);
    s.dataFolder = QLibraryInfo::path(QLibraryInfo::DataPath);
    s.homeFallbackFolder = QDir::homePath() + QStringLiteral("/.") + QCoreApplication::applicationName();
    // Otherwise userNamespaces stays true, which webEngineStartProblem never reads in those cases,
    // since it returns earlier when the sandbox is off or the process is root.
    if (!s.asRoot && !webEngineSandboxSwitchedOff(s.environment, s.arguments))
        s.userNamespaces = canMakeUserNamespace();
    return s;
}

QString webEngineStartProblem(const WebEngineSurroundings &s)
{
    const QString cannotShow = QStringLiteral("Страницу нельзя показать: ");
    // This variable names the helper file itself, while the resources variable below names a
    // folder.
    const QStringList helper = candidates(s.environment, "QTWEBENGINEPROCESS_PATH",
                                          {s.libraryExecutablesFolder, s.applicationFolder},
                                          QLatin1String(kHelperName), true);
    if (!anyIsFile(helper))
        return cannotShow
               + QStringLiteral("не найдена программа %1, которая нужна встроенному просмотру страниц "
                                "(искали: %2). Установите её вместе с Qt WebEngine "
                                "(в Debian это пакет libqt6webenginecore6-bin).")
                     .arg(QLatin1String(kHelperName), helper.join(QStringLiteral(", ")));
    // The resources subfolder is dropped when the data folder is empty, so no searched path starts
    // at /resources.
    const QStringList resources = candidates(
        s.environment, "QTWEBENGINE_RESOURCES_PATH",
        {s.dataFolder.isEmpty() ? QString() : s.dataFolder + QStringLiteral("/resources"), s.dataFolder,
         s.applicationFolder, s.homeFallbackFolder},
        QLatin1String(kResourcesFile), false);
    if (!anyIsFile(resources))
        return cannotShow
               + QStringLiteral("не найден файл %1 с ресурсами встроенного просмотра страниц "
                                "(искали: %2). Установите его вместе с Qt WebEngine "
                                "(в Debian это пакет libqt6webengine6-data).")
                     .arg(QLatin1String(kResourcesFile), resources.join(QStringLiteral(", ")));
    // The files are needed even without the sandbox, so they are checked first. Once the sandbox
    // is off, root and user namespaces no longer matter.
    if (webEngineSandboxSwitchedOff(s.environment, s.arguments))
        return QString();
    if (s.asRoot)
        return cannotShow
               + QStringLiteral("встроенный просмотр страниц не работает с правами администратора (root), "
                                "пока включена его защитная песочница. Запустите программу от имени "
                                "обычного пользователя.");
    if (!s.userNamespaces)
        return cannotShow
               + QStringLiteral("система не даёт встроенному просмотру страниц включить его защитную "
                                "песочницу: обычному пользователю запрещено создавать пространства имён "
                                "пользователей (user namespaces). Разрешите их в настройках ядра.");
    return QString();
}

}  // namespace platform
