#include "platform/ui/app_setup.h"

#include "platform/ui/message_boxes.h"
#include "platform/ui/style.h"

#include <QApplication>
#include <QLibraryInfo>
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
    installQtRussianTranslation(app);
    if (!styleName.isEmpty()) applyNamedStyle(app, styleName);
}

int runShowingErrors(const std::function<int()> &run) {
    try {
        return run();
    } catch (const std::exception &e) {
        showError(QString::fromLocal8Bit(e.what()));
        return 1;
    }
}

}  // namespace platform
