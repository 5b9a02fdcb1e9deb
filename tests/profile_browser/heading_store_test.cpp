/*
 * Tests HeadingStore directly, each test building its own database in a temporary folder. It
 * covers the Structure.db path rule, opening only existing database files without writing to them,
 * and code-point ordering. It also covers NULL values and the ReadOutcome each read reports.
 * Missing tables or columns give NotStarted, views that exist but fail give Unreadable, and huge
 * values give OverLimit with the path in the error. Reads that fail midway give BrokeOff and keep
 * the rows read before the failure. A final test checks a prebuilt database named by
 * SUITE_OUTPUT_DIR, and is skipped when it is absent.
 */
#include "profile_browser/heading_store.h"

#include "platform/error_texts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "structure_fixture.h"

using wyndlass::HeadingStore;
using wyndlass::ReadOutcome;

namespace {

// These rows hold an exact duplicate, a section differing only in case, and an apostrophe, so
// several tests share one set of edge cases.
const QList<QPair<QString, QString>> kRows = {
    {"Тело", "Рост"}, {"Тело", "Вес"}, {"Дух", "Вера"},
    {"тело", "x"},    {"О'Нил", "a"},  {"Тело", "Рост"},
};

}  // namespace

TEST(HeadingStore, ListsSectionsAndSubsectionsInCodePointOrder) {
    QTemporaryDir dir;
    const QString path = HeadingStore::databasePath(dir.path());
    // The path is Structure.db directly inside the given folder.
    EXPECT_EQ(path, dir.path() + "/Structure.db");
    writeStructure(path, kRows);
    HeadingStore store;
    ASSERT_TRUE(store.open(path));

    const auto sections = store.sections();
    EXPECT_EQ(sections.outcome, ReadOutcome::Complete);
    // Sections are distinct and code-point ordered, as in the window test.
    EXPECT_EQ(sections.values, QStringList({"Дух", "О'Нил", "Тело", "тело"}));

    struct Case { QString section; QStringList subsections; };
    const Case cases[] = {
        {"Тело", {"Вес", "Рост", "Рост"}},  // duplicates stay
        {"тело", {"x"}},                    // case-sensitive
        {"О'Нил", {"a"}},                   // apostrophe in a bound value
        {"Нет такого", {}},
        {"' OR 1=1 --", {}},
    };
    for (const Case &c : cases) {
        const auto rows = store.subsections(c.section);
        EXPECT_EQ(rows.outcome, ReadOutcome::Complete) << c.section.toStdString();
        EXPECT_EQ(rows.values, c.subsections) << c.section.toStdString();
    }
}

TEST(HeadingStore, OrdersByCodePoint) {
    QTemporaryDir dir;
    const QString path = HeadingStore::databasePath(dir.path());
    writeStructure(path, {{"Азы", "б"}, {"Ёж", "а"}, {"ёж", "в"}, {"Ёж", "Я"}, {"Ёж", "ё"}, {"Ёж", "ж"}});
    HeadingStore store;
    ASSERT_TRUE(store.open(path));
    // "Ёж" (U+0401) sorts before "Азы" (U+0410), and "ёж" (U+0451) comes after both. This is
    // code-point order, not dictionary order.
    EXPECT_EQ(store.sections().values, QStringList({"Ёж", "Азы", "ёж"}));
    // "Я" (U+042F) comes before "а" (U+0430), and "ё" (U+0451) comes after "ж" (U+0436).
    EXPECT_EQ(store.subsections("Ёж").values, QStringList({"Я", "а", "ж", "ё"}));
}

TEST(HeadingStore, NullSectionsReadAsEmptyText) {
    QTemporaryDir dir;
    const QString path = HeadingStore::databasePath(dir.path());
    writeStructure(path, {{"", "пусто"}},
                   "INSERT INTO structure (section, subsection) VALUES (NULL, 'ничей');"
                   "INSERT INTO structure (section, subsection) VALUES ('Дух', NULL);");
    HeadingStore store;
    ASSERT_TRUE(store.open(path));
    // There are two empty entries: one from the '' row and one from the NULL row. SQL keeps the
    // two distinct, and both come out as empty text.
    EXPECT_EQ(store.sections().values, QStringList({"", "", "Дух"}));
    // An empty section matches only the '' row ("пусто"), not the NULL row ("ничей").
    EXPECT_EQ(store.subsections("").values, QStringList({"пусто"}));
    EXPECT_EQ(store.subsections("Дух").values, QStringList({""}));
}

TEST(HeadingStore, OpensOnlyExistingDatabasesAndNeverWrites) {
    QTemporaryDir dir;
    const QString missing = HeadingStore::databasePath(dir.path());
    HeadingStore store;
    EXPECT_FALSE(store.open(missing));
    EXPECT_FALSE(store.isOpen());
    // A missing file fails to open with SQLite's text for SQLITE_CANTOPEN, and the file is not
    // created.
    EXPECT_EQ(store.lastError(), platform::sqliteErrorText(SQLITE_CANTOPEN));
    EXPECT_FALSE(QFile::exists(missing));
    // After a failed open, both reads report NotStarted instead of trying to read.
    EXPECT_EQ(store.sections().outcome, ReadOutcome::NotStarted);
    EXPECT_EQ(store.subsections("Тело").outcome, ReadOutcome::NotStarted);

    const QString text = dir.filePath("text.db");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // These 4096 bytes of 'x' are not a SQLite header, so open fails with the "not a database"
        // text. The size check shows nothing was written.
        file.write(QByteArray(4096, 'x'));
    }
    EXPECT_FALSE(store.open(text));
    EXPECT_EQ(store.lastError(), "Файл не является базой данных");
    EXPECT_EQ(QFile(text).size(), 4096);
}

TEST(HeadingStore, AMissingTableReadsNothingWithoutStarting) {
    QTemporaryDir dir;
    const QString path = dir.filePath("other.db");
    {
        platform::SqliteDatabase db;
        ASSERT_TRUE(db.open(path, platform::SqliteDatabase::ReadWriteCreate));
        ASSERT_TRUE(db.exec("CREATE TABLE other (x)"));
    }
    HeadingStore store;
    ASSERT_TRUE(store.open(path));
    // The file opens, but without a structure table neither read starts.
    EXPECT_EQ(store.sections().outcome, ReadOutcome::NotStarted);
    EXPECT_EQ(store.subsections("Тело").outcome, ReadOutcome::NotStarted);
}

// A "structure" that is there but cannot be read is not taken for a missing
// one; a table without the two columns still reads nothing without starting.
TEST(HeadingStore, ATableThatCannotBeReadIsToldFromAMissingOne) {
    struct Case { const char *name; const char *schema; ReadOutcome outcome; };
    // The three views exist but fail when read, giving Unreadable. A table with wrong column
    // names, or no structure at all, gives NotStarted. Values stay empty in every case.
    const Case cases[] = {
        {"circular views",
         "CREATE VIEW a AS SELECT * FROM structure;"
         "CREATE VIEW structure AS SELECT * FROM a;",
         ReadOutcome::Unreadable},
        {"a view of itself", "CREATE VIEW structure AS SELECT 1 AS section, 2 AS subsection FROM structure;",
         ReadOutcome::Unreadable},
        {"a view of a missing table",
         "CREATE TABLE gone (s, t);"
         "CREATE VIEW structure AS SELECT s AS section, t AS subsection FROM gone;"
         "DROP TABLE gone;",
         ReadOutcome::Unreadable},
        {"no such columns", "CREATE TABLE structure (a TEXT, b TEXT);", ReadOutcome::NotStarted},
        {"no such table", "CREATE TABLE other (section TEXT, subsection TEXT);", ReadOutcome::NotStarted},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("s.db");
        {
            platform::SqliteDatabase db;
            ASSERT_TRUE(db.open(path, platform::SqliteDatabase::ReadWriteCreate));
            ASSERT_TRUE(db.execScript(c.schema)) << c.name << ": " << db.lastError().toStdString();
        }
        HeadingStore store;
        ASSERT_TRUE(store.open(path)) << c.name;
        const auto sections = store.sections();
        EXPECT_EQ(sections.outcome, c.outcome) << c.name;
        EXPECT_TRUE(sections.values.isEmpty()) << c.name;
        EXPECT_EQ(store.subsections("Тело").outcome, c.outcome) << c.name;
    }
}

// Headings are short: a value of more than a megabyte (a view that builds
// huge strings, say) stops the read at once, with the rows before it kept
// and a message that names the file.
TEST(HeadingStore, AValueTooLongForAHeadingStopsTheRead) {
    QTemporaryDir dir;
    const QString path = HeadingStore::databasePath(dir.path());
    {
        platform::SqliteDatabase db;
        ASSERT_TRUE(db.open(path, platform::SqliteDatabase::ReadWriteCreate));
        // "structure" unions two plain rows with two "Тело" rows of hex(zeroblob(600000 * n)).
        // Those are 1,200,000 and 2,400,000 characters, both over the one-megabyte heading limit.
        ASSERT_TRUE(db.execScript(
            "CREATE TABLE plain (section TEXT, subsection TEXT);"
            "INSERT INTO plain VALUES ('Дух', 'Вера'), ('Тело', 'Рост');"
            "CREATE TABLE raw (n INTEGER); INSERT INTO raw VALUES (1), (2);"
            "CREATE VIEW structure AS SELECT section, subsection FROM plain"
            " UNION ALL SELECT 'Тело', hex(zeroblob(600000 * n)) FROM raw;"))
            << db.lastError().toStdString();
    }
    HeadingStore store;
    ASSERT_TRUE(store.open(path));
    // "Дух" has no oversized row, so its read completes.
    EXPECT_EQ(store.subsections("Дух").outcome, ReadOutcome::Complete);
    const auto body = store.subsections("Тело");
    EXPECT_EQ(body.outcome, ReadOutcome::OverLimit);
    // The error names the database path.
    EXPECT_TRUE(body.error.contains(path)) << body.error.toStdString();
}

TEST(HeadingStore, AReadThatBreaksOffKeepsTheRowsBeforeIt) {
    QTemporaryDir dir;
    const QString path = HeadingStore::databasePath(dir.path());
    writeBreakingStructure(path);
    HeadingStore store;
    ASSERT_TRUE(store.open(path));
    const auto sections = store.sections();
    // The sections read stops at the first failing row; only "Дух" was given out before it.
    EXPECT_EQ(sections.outcome, ReadOutcome::BrokeOff);
    EXPECT_EQ(sections.values, QStringList({"Дух"}));
    const auto body = store.subsections("Тело");
    EXPECT_EQ(body.outcome, ReadOutcome::BrokeOff);
    // For "Тело", the rows before "Сила" are kept.
    EXPECT_EQ(body.values, QStringList({"Вес", "Рост"}));
    const auto spirit = store.subsections("Дух");
    // The one "Дух" row is not a failing row, so this read completes.
    EXPECT_EQ(spirit.outcome, ReadOutcome::Complete);
    EXPECT_EQ(spirit.values, QStringList({"Вера"}));
}

TEST(HeadingStore, EveryCallSeesTheFileAsItIsNow) {
    QTemporaryDir dir;
    const QString path = HeadingStore::databasePath(dir.path());
    writeStructure(path, kRows);
    HeadingStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.subsections("Дух").values, QStringList({"Вера"}));
    {
        platform::SqliteDatabase writer;
        ASSERT_TRUE(writer.open(path, platform::SqliteDatabase::ReadWrite));
        // A separate connection inserts a row. The store's next call sees it, with "Атеизм" sorted
        // before "Вера".
        ASSERT_TRUE(writer.exec("INSERT INTO structure (section, subsection) VALUES ('Дух', 'Атеизм')"));
    }
    EXPECT_EQ(store.subsections("Дух").values, QStringList({"Атеизм", "Вера"}));
}

TEST(HeadingStore, TheDefaultDatabaseHoldsHeadingsForEverySection) {
    const QString folder = qEnvironmentVariable("SUITE_OUTPUT_DIR");
    const QString path = HeadingStore::databasePath(folder);
    // The test is skipped unless the variable is set and the file exists there.
    if (folder.isEmpty() || !QFile::exists(path)) GTEST_SKIP() << "Structure.db is not built";
    HeadingStore store;
    ASSERT_TRUE(store.open(path));
    const auto sections = store.sections();
    ASSERT_EQ(sections.outcome, ReadOutcome::Complete);
    // The six named sections must be present.
    for (const char *expected : {"Внешность", "Характер", "Биография", "Речь", "Привычки", "Отношения"})
        EXPECT_TRUE(sections.values.contains(QString::fromUtf8(expected))) << expected;
    for (const QString &section : sections.values) {
        const auto rows = store.subsections(section);
        EXPECT_EQ(rows.outcome, ReadOutcome::Complete);
        // Each section needs at least five subsections, and none may repeat: the set's size must
        // equal the list's size.
        EXPECT_GE(rows.values.size(), 5) << section.toStdString();
        EXPECT_EQ(rows.values.size(), QSet<QString>(rows.values.begin(), rows.values.end()).size())
            << section.toStdString();
    }
}
