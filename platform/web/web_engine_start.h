#pragma once
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace platform {

// What decides, before Qt WebEngine is created, whether its Chromium can
// start in this process. Chromium does not report a failed start: it ends the
// whole program (exit or abort) while the first page view is being made, so
// these are checked before that.
struct WebEngineSurroundings {
    // The real or the effective user id is 0.
    bool asRoot = false;
    // The variables the engine reads (QTWEBENGINE_DISABLE_SANDBOX,
    // QTWEBENGINE_CHROMIUM_FLAGS, QTWEBENGINEPROCESS_PATH,
    // QTWEBENGINE_RESOURCES_PATH).
    QProcessEnvironment environment;
    // The program's command line, the program itself first.
    QStringList arguments;
    // Where the engine looks for its helper program QtWebEngineProcess (Qt's
    // folder of helper programs, then the program's own folder) and for its
    // resources (Qt's data folder and its "resources" subfolder, the
    // program's folder, then ~/.<application name>).
    QString libraryExecutablesFolder;
    QString dataFolder;
    QString applicationFolder;
    QString homeFallbackFolder;
    // The kernel lets an ordinary user make a user namespace, of which the
    // engine builds its sandbox.
    bool userNamespaces = true;

    // This process as it is now. The user namespace probe (a short-lived
    // child process) is made only when the sandbox would need it.
    static WebEngineSurroundings ofThisProcess();
};

// Whether the engine's sandbox is switched off, as Qt WebEngine decides it:
// QTWEBENGINE_DISABLE_SANDBOX is set (to any value), or --no-sandbox is among
// the Chromium flags, which are QTWEBENGINE_CHROMIUM_FLAGS when that is set
// and otherwise the program's arguments after --webEngineArgs.
bool webEngineSandboxSwitchedOff(const QProcessEnvironment &environment, const QStringList &arguments);

// Why the engine cannot start, in Russian, for the place where the page
// would be shown; empty when nothing stands in its way. For example, run as
// root with the sandbox on:
//
//   "Страницу нельзя показать: встроенный просмотр страниц не работает с
//    правами администратора (root), пока включена его защитная песочница.
//    Запустите программу от имени обычного пользователя."
//
// The sandbox is never switched off here: that is the user's decision.
QString webEngineStartProblem(const WebEngineSurroundings &surroundings);

}  // namespace platform
