/*
 * Drives WordFormsLoader with a stub function that returns true or false, and collects the status
 * texts passed to its callback. runLoader starts the loader and waits up to ten seconds for it to
 * finish serving calls. It then runs the event loop until two statuses have come in. The expected
 * pair is a loading message followed by either an empty text or a not-loaded message. When the
 * context object is deleted before start, no status reaches the callback at all.
 */
#include "passage_search/engine/word_forms_loader.h"

#include "platform/thread_helpers.h"

#include "tests/support/qt_core_app.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

using namespace marlowick;

namespace {

using test_support::testCoreApp;

QStringList runLoader(bool result) {
    testCoreApp();
    QObject context;
    QStringList statuses;
    WordFormsLoader loader(&context, [result] { return result; },
                           [&statuses](const QString &s) { statuses.append(s); });
    loader.start();
    EXPECT_TRUE(platform::waitServingCalls(&loader, 10000));
    // The five-second cap ends the wait with fewer statuses, so the comparison fails instead of
    // hanging.
    QDeadlineTimer deadline(5000);
    while (statuses.size() < 2 && !deadline.hasExpired()) testCoreApp().processEvents(QEventLoop::AllEvents, 10);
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
    testCoreApp();
    QStringList statuses;
    auto *context = new QObject;
    WordFormsLoader loader(context, [] { return true; }, [&statuses](const QString &s) { statuses.append(s); });
    delete context;
    loader.start();
    ASSERT_TRUE(platform::waitServingCalls(&loader, 10000));
    testCoreApp().processEvents();
    EXPECT_TRUE(statuses.isEmpty());
}
