#include "passage_search/engine/word_forms_loader.h"

#include "platform/thread_helpers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

using namespace marlowick;

namespace {

QCoreApplication &app() {
    static int argc = 1;
    static char name[] = "engine_word_forms_loader_test";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *instance = new QCoreApplication(argc, argv);
    return *instance;
}

QStringList runLoader(bool result) {
    app();
    QObject context;
    QStringList statuses;
    WordFormsLoader loader(&context, [result] { return result; },
                           [&statuses](const QString &s) { statuses.append(s); });
    loader.start();
    EXPECT_TRUE(platform::waitServingCalls(&loader, 10000));
    QDeadlineTimer deadline(5000);
    while (statuses.size() < 2 && !deadline.hasExpired()) app().processEvents(QEventLoop::AllEvents, 10);
    return statuses;
}

}  // namespace

TEST(WordFormsLoader, ShowsLoadingThenClears) {
    EXPECT_EQ(runLoader(true), (QStringList{QStringLiteral("Инициализация словоформ"), QString()}));
}

TEST(WordFormsLoader, SaysWhenTheDictionaryIsNotLoaded) {
    EXPECT_EQ(runLoader(false),
              (QStringList{QStringLiteral("Инициализация словоформ"), QStringLiteral("Словарь словоформ не загружен")}));
}

TEST(WordFormsLoader, StatusIsDroppedWhenTheWindowIsGone) {
    app();
    QStringList statuses;
    auto *context = new QObject;
    WordFormsLoader loader(context, [] { return true; }, [&statuses](const QString &s) { statuses.append(s); });
    delete context;
    loader.start();
    ASSERT_TRUE(platform::waitServingCalls(&loader, 10000));
    app().processEvents();
    EXPECT_TRUE(statuses.isEmpty());
}
