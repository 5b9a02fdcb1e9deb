// Quenmoor: builds sentence lists from documents and searches them.
#include "platform/ui/app_setup.h"
#include "platform/ui/message_boxes.h"
#include "sentence_search/ui/forms.h"
#include "sentence_search/ui/search_window.h"

#include <QApplication>

#include <exception>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    platform::prepareApplication(app, QStringLiteral("Quenmoor"), QStringLiteral("Slate Classico"));
    int rc = 0;
    try {
        quenmoor::createForms(QCoreApplication::applicationDirPath());
        quenmoor::Form1->show();
        rc = app.exec();
    } catch (const std::exception &e) {
        platform::showError(QString::fromLocal8Bit(e.what()));
        rc = 1;
    } catch (...) {
        platform::showError(QStringLiteral("Неизвестная ошибка"));
        rc = 1;
    }
    quenmoor::destroyForms();
    return rc;
}
