#include "passage_search/engine/word_forms_loader.h"

#include <QMetaObject>

namespace marlowick {

WordFormsLoader::WordFormsLoader(QObject *guiContext, Load load, SetStatus setStatus)
    : guiContext_(guiContext), load_(std::move(load)), setStatus_(std::move(setStatus)) {}

QString WordFormsLoader::loadingText() {
    return QStringLiteral("Инициализация словоформ");
}

QString WordFormsLoader::failedText() {
    return QStringLiteral("Словарь словоформ не загружен");
}

void WordFormsLoader::post(const QString &status) {
    // Queued to the context object, with copies only: when the window is gone
    // the call is simply dropped, and nothing refers back to this thread.
    QObject *context = guiContext_.data();
    if (context && setStatus_)
        QMetaObject::invokeMethod(context, [set = setStatus_, status] { set(status); }, Qt::QueuedConnection);
}

void WordFormsLoader::run() {
    reportStart();
    reportEnd(load_ ? load_() : false);
}

void WordFormsLoader::reportStart() {
    post(loadingText());
}

void WordFormsLoader::reportEnd(bool loaded) {
    post(loaded ? QString() : failedText());
}

}  // namespace marlowick
