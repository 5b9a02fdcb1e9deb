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

bool installQtRussianTranslation(QApplication &app) {
    static QTranslator *installed = nullptr;
    if (installed) return true;
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    app.installTranslator(translator);
    installed = translator;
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
