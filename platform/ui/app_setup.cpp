#include "platform/ui/app_setup.h"

#include "platform/error_texts.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/style.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>

namespace platform {

namespace {

// Installs Qt's translation file name (without ".qm") from Qt's translations
// folder; false when the system has none.
bool installQtTranslation(QApplication &app, const QString &name) {
    auto *translator = new QTranslator(&app);
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    return true;
}

}  // namespace

bool installQtRussianTranslation(QApplication &app) {
    static bool installed = false;
    if (installed) return true;
    if (!installQtTranslation(app, QStringLiteral("qtbase_ru"))) return false;
    // The embedded page view's context menu; a system without it keeps
    // that menu in English.
    installQtTranslation(app, QStringLiteral("qtwebengine_ru"));
    installed = true;
    return true;
}

void prepareApplication(QApplication &app, const QString &title, const QString &styleName) {
    if (!title.isEmpty()) setApplicationTitle(title);
    // Numbers, sizes and dates in Russian whatever the system's locale: a
    // fresh machine runs with the C locale.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    installQtRussianTranslation(app);
    if (!styleName.isEmpty()) applyNamedStyle(app, styleName);
}

int runShowingErrors(const std::function<int()> &run) {
    try {
        return run();
    } catch (const std::exception &e) {
        showError(exceptionText(e));
        return 1;
    }
}

}  // namespace platform
