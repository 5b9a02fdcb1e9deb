// Another program holding the collection locked: the commands wait for the
// lock a bounded time in short steps, stop at once when cancelled, and a
// batch gives up at its first failure instead of waiting row by row.
#include <gtest/gtest.h>

#include "collection_fixture.h"
#include "passage_collection/engine/collection_store.h"
#include "platform/error_texts.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <functional>

using namespace dalvenne;

namespace {

class LockedCollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = dir.filePath("c.db");
        QList<SceneRow> rows;
        for (int i = 1; i <= 8; ++i) rows.append({"Т", "Р", "", "Тип", "1", "А", "Н", QString("текст %1").arg(i)});
        writeCollection(file, rows);
        ASSERT_TRUE(store.open(file)) << store.lastError().toStdString();
    }
    // Another connection takes the lock as "BEGIN EXCLUSIVE" does in sqlite3.
    void holdLock() {
        ASSERT_TRUE(other.open(file, platform::SqliteDatabase::ReadWrite));
        ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE"));
    }
    void releaseLock() {
        other.exec("ROLLBACK");
        other.close();
    }

    QTemporaryDir dir;
    QString file;
    CollectionStore store;
    platform::SqliteDatabase other;
};

const QList<qint64> kAllIds{1, 2, 3, 4, 5, 6, 7, 8};

}  // namespace

TEST_F(LockedCollectionTest, ABatchOfDeletionsFailsOnceAndKeepsEveryRow) {
    holdLock();
    int steps = 0;
    EXPECT_FALSE(store.deletePassages(kAllIds, [&](qint64, qint64) { ++steps; }));
    EXPECT_TRUE(store.lockedOut()) << store.lastError().toStdString();
    EXPECT_EQ(store.lastError(), platform::sqliteErrorText(SQLITE_BUSY));
    EXPECT_FALSE(store.cancelled());
    EXPECT_EQ(steps, 0);   // not one row was tried
    releaseLock();
    EXPECT_EQ(rowCount(file), 8);
    // Once the lock is gone the same batch goes through.
    EXPECT_TRUE(store.deletePassages(kAllIds));
    EXPECT_EQ(rowCount(file), 0);
}

TEST_F(LockedCollectionTest, EveryWaitingCommandStopsWhenCancelled) {
    holdLock();
    struct Case {
        const char *name;
        std::function<bool(CollectionStore &)> run;
    };
    const Case cases[] = {
        {"delete passages", [](CollectionStore &s) { return s.deletePassages(kAllIds); }},
        {"delete one", [](CollectionStore &s) { return s.deletePassage(1); }},
        {"delete all", [](CollectionStore &s) { return s.deleteAll(); }},
        {"compact", [](CollectionStore &s) { return s.compact(); }},
        {"search", [](CollectionStore &s) { return s.search({}).has_value(); }},
        {"list", [](CollectionStore &s) { return s.values(ListColumn::Themes).ok; }},
        {"add", [](CollectionStore &s) { return s.addPassage({"Т", "", "", "", "1", "", ""}, "x", "2024-01-01"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store.requestCancel();   // as "Отмена" would, before the first wait ends
        EXPECT_FALSE(c.run(store));
        EXPECT_TRUE(store.cancelled());
        store.clearCancel();
    }
    releaseLock();
    EXPECT_EQ(rowCount(file), 8);
}

TEST_F(LockedCollectionTest, OpeningWaitsLikeTheOthersAndCanBeCancelled) {
    store.close();
    holdLock();
    store.requestCancel();   // as "Отмена" would, before the first wait ends
    EXPECT_FALSE(store.open(file));
    EXPECT_TRUE(store.cancelled());
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(store.openError(), platform::sqliteErrorText(SQLITE_BUSY));
    store.clearCancel();
    releaseLock();
    EXPECT_TRUE(store.open(file)) << store.lastError().toStdString();
    EXPECT_EQ(store.search({})->size(), 8);
}

TEST_F(LockedCollectionTest, AnImportWaitsLikeTheOthersAndCanBeCancelled) {
    const QString source = dir.filePath("source.db");
    writeCollection(source, {{"A", "", "", "", "1", "", "", "раз"}});
    holdLock();
    store.requestCancel();
    const ImportResult result = store.importFrom(source);
    EXPECT_EQ(result.status, ImportResult::Cancelled);
    store.clearCancel();
    releaseLock();
    EXPECT_EQ(rowCount(file), 8);
}

TEST_F(LockedCollectionTest, RefreshesWhileMovingBetweenFieldsGiveUpSoon) {
    holdLock();
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(store.sections("Т").ok);
    EXPECT_FALSE(store.subsections("Т", "Р").ok);
    EXPECT_FALSE(store.passageText(1).has_value());
    // Each waits a fraction of a second, not the seconds a command waits.
    EXPECT_LT(timer.elapsed(), CollectionStore::kLockWaitMs);
    releaseLock();
    EXPECT_EQ(store.sections("Т").values, QStringList{"Р"});
    EXPECT_EQ(store.passageText(1), QString("текст 1"));
}
