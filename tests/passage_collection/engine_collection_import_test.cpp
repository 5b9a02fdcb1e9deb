// Importing another collection file: row by row in one transaction, a source
// whose "scenes" is not a table, or would give far more than the file holds,
// refused before anything is read, a cancel rolled back.
#include <gtest/gtest.h>

#include "collection_fixture.h"
#include "passage_collection/engine/collection_store.h"
#include "platform/error_texts.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

using namespace dalvenne;

namespace {

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        file = dir.filePath("c.db");
        writeCollection(file, {{"Бой", "", "", "Т", "4", "А", "Н", "есть"}});
        ASSERT_TRUE(store.open(file)) << store.lastError().toStdString();
    }
    // A source file whose "scenes" is made by the given statements.
    QString sourceWith(const QString &name, const QString &script) {
        const QString path = dir.filePath(name);
        platform::SqliteDatabase db;
        EXPECT_TRUE(db.open(path, platform::SqliteDatabase::ReadWriteCreate));
        EXPECT_TRUE(db.execScript(script)) << db.lastError().toStdString();
        return path;
    }

    QTemporaryDir dir;
    QString file;
    CollectionStore store;
};

// Every column a passage needs, produced without end.
const char kEndlessRows[] =
    "with recursive r(n) as (select 1 union all select n + 1 from r)"
    " select n as id, '2024-01-01' as dt, 'Т' as team, '' as section, '' as subsection, 'Т' as text_type,"
    " '1' as quality, 'А' as authors, 'Н' as bookname, printf('%.*c', 1000, 'x') as data,"
    " 0 as symbols, 0 as words, 0 as lines from r";

}  // namespace

TEST_F(ImportTest, ASourceWhoseScenesIsNoTableIsRefusedUnread) {
    struct Case { const char *name; QString script; };
    const Case cases[] = {
        {"view.db", QString("create view scenes as ") + kEndlessRows + ";"},
        {"upper.db", QString("create view SCENES as ") + kEndlessRows + ";"},
        {"virtual.db", "create virtual table scenes using rtree(id, a, b);"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ImportResult result = store.importFrom(sourceWith(c.name, c.script));
        EXPECT_EQ(result.status, ImportResult::NotATable);
        EXPECT_EQ(result.count, 0);
        EXPECT_EQ(rowCount(file), 1);
    }
}

// A column computed as it is read can make a file of kilobytes give
// gigabytes: 40 rows of a generated "data" of 100 MB each. The values here are
// tiny; what counts is that such a source is refused before a row is read.
TEST_F(ImportTest, ASourceWithComputedColumnsIsRefusedUnread) {
    const QString columns =
        "id integer primary key, dt text, team text, section text, subsection text, text_type text,"
        " quality text, authors text, bookname text, %1, symbols integer, words integer, lines integer%2";
    const QString fortyRows = "with recursive r(n) as (select 1 union all select n + 1 from r where n < 40)"
                              " insert into scenes (team, quality) select 'Т', '1' from r;";
    struct Case { const char *name; QString data; QString extra; };
    const Case cases[] = {
        {"virtual.db", "data text generated always as (printf('%.*c', 10, 'x')) virtual", ""},
        {"stored.db", "data text generated always as (printf('%.*c', 10, 'x')) stored", ""},
        {"extra.db", "data text", ", padding text generated always as (printf('%.*c', 10, 'x'))"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = sourceWith(c.name, "create table scenes (" + columns.arg(c.data, c.extra) + ");" +
                                                      fortyRows);
        ASSERT_EQ(rowCount(source), 40);
        const ImportResult result = store.importFrom(source);
        EXPECT_EQ(result.status, ImportResult::ComputedColumns) << result.error.toStdString();
        EXPECT_EQ(result.count, 0);
        EXPECT_FALSE(QString(result.error).remove(QStringLiteral("scenes")).contains(QRegularExpression("[A-Za-z]")))
            << result.error.toStdString();
        EXPECT_EQ(rowCount(file), 1);
    }
    // The same columns stored as plain ones import as usual.
    const QString plain = sourceWith("plain.db", "create table scenes (" + columns.arg("data text", "") + ");" +
                                                     fortyRows);
    const ImportResult result = store.importFrom(plain);
    EXPECT_EQ(result.status, ImportResult::Imported) << result.error.toStdString();
    EXPECT_EQ(result.count, 40);
    EXPECT_EQ(rowCount(file), 41);
}

// A column added by ALTER TABLE with a default is not written into the rows
// already there: each of them reads the default. 1,000 rows made before
// "data" was added with a default of 1 MiB give 1 GB from a file of about
// 1 MB. Such a source is refused before a row is read; defaults that the
// file's own rows could account for, or that no imported column reads,
// import as usual.
TEST_F(ImportTest, ASourceWhoseDefaultsGiveFarMoreThanTheFileIsRefusedUnread) {
    const QString allColumns = "id integer primary key, dt text, team text, section text, subsection text,"
                               " text_type text, quality text, authors text, bookname text, data text,"
                               " symbols integer, words integer, lines integer";
    // "scenes" without the given columns, 1,000 rows in it, then each column
    // added with its default.
    const auto addedLater = [&](const QStringList &added) {
        QStringList columns = allColumns.split(',');
        QString script;
        for (const QString &column : added) {
            const QString name = column.section(' ', 0, 0);
            columns.removeIf([&](const QString &c) { return c.trimmed().startsWith(name + ' '); });
            script += "alter table scenes add column " + column + ";";
        }
        return "create table scenes (" + columns.join(',') + ");" +
               "with recursive r(n) as (select 1 union all select n + 1 from r where n < 1000)"
               " insert into scenes (team, quality) select 'Т', '1' from r;" +
               script;
    };
    const QString mebibyte(1 << 20, 'x');
    struct Case { const char *name; QString script; ImportResult::Status status; qint64 count; };
    const Case cases[] = {
        {"text.db", addedLater({"data text default '" + mebibyte + "'"}), ImportResult::OversizedDefaults, 0},
        {"blob.db", addedLater({"authors text default x'" + QString((1 << 20) * 2, '7') + "'"}),
         ImportResult::OversizedDefaults, 0},
        // 10,000 bytes of UTF-8 in each of two columns: 10 MB apiece, 20 MB together.
        {"two.db",
         addedLater({"section text default '" + QString(5000, u'ж') + "'",
                     "bookname text default '" + QString(5000, u'ж') + "'"}),
         ImportResult::OversizedDefaults, 0},
        {"small.db",
         addedLater({"data text default ''", "section text default 'Без раздела'", "symbols integer default 0"}),
         ImportResult::Imported, 1000},
        // A column the import never reads may default to anything.
        {"unread.db", addedLater({"notes text default '" + mebibyte + "'"}), ImportResult::Imported, 1000},
        // Rows that store a value as long as the default hold it in the file.
        {"stored.db",
         "create table scenes (" + allColumns.section(',', 0, 8) + ", data text default '" +
             QString(1 << 17, 'x') + "'," + allColumns.section(',', 10) + ");" +
             "with recursive r(n) as (select 1 union all select n + 1 from r where n < 144)"
             " insert into scenes (team, quality, data) select 'Т', '1', printf('%.*c', 131072, 'y') from r;",
         ImportResult::Imported, 144},
    };
    qint64 rows = rowCount(file);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = sourceWith(c.name, c.script);
        const qint64 sizeBefore = QFileInfo(file).size();
        const ImportResult result = store.importFrom(source);
        EXPECT_EQ(result.status, c.status) << result.error.toStdString();
        EXPECT_EQ(result.count, c.count);
        rows += c.count;
        EXPECT_EQ(rowCount(file), rows);
        if (c.status == ImportResult::OversizedDefaults) {
            EXPECT_EQ(QFileInfo(file).size(), sizeBefore);
            EXPECT_FALSE(
                QString(result.error).remove(QStringLiteral("scenes")).contains(QRegularExpression("[A-Za-z]")))
                << result.error.toStdString();
        }
    }
    EXPECT_EQ(queryColumn(file, "select count(*) from scenes where data = '' and section = 'Без раздела'"),
              QStringList{"1000"});
}

TEST_F(ImportTest, CancelRollsBackWhatWasInserted) {
    QList<SceneRow> rows;
    for (int i = 0; i < 3000; ++i) rows.append({"Т", "", "", "Т", "1", "А", "Н", QString("отрывок %1").arg(i)});
    const QString source = dir.filePath("source.db");
    writeCollection(source, rows);
    qint64 seen = 0;
    const ImportResult result = store.importFrom(source, [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, 3000);
        seen = done;
        if (done >= 1000) store.requestCancel();
    });
    EXPECT_EQ(result.status, ImportResult::Cancelled);
    EXPECT_TRUE(store.cancelled());
    EXPECT_GE(seen, 1000);
    EXPECT_LT(seen, 3000);
    EXPECT_EQ(rowCount(file), 1);
    store.clearCancel();
    // The connection is left ready for the next command.
    const ImportResult again = store.importFrom(source);
    EXPECT_EQ(again.status, ImportResult::Imported);
    EXPECT_EQ(again.count, 3000);
    EXPECT_EQ(rowCount(file), 3001);
}

TEST_F(ImportTest, RowsComeAcrossWithNewIdsAndCountsAndTheFileItselfDoubles) {
    const QString source = dir.filePath("source.db");
    SceneRow r{"A", "С", "П", "Т", "1", "Ав", "Н", "раз два\r\nтри"};
    r.id = 7;
    r.dt = "1999-12-31 23:59:59";
    r.symbols = 99;
    writeCollection(source, {r});
    ImportResult result = store.importFrom(source);
    ASSERT_EQ(result.status, ImportResult::Imported) << result.error.toStdString();
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(queryColumn(file, "select id||'|'||dt||'|'||team||'|'||symbols||'|'||words||'|'||lines from scenes"
                                " where team='A'"),
              QStringList{"2|1999-12-31 23:59:59|A|12|3|2"});

    result = store.importFrom(file);
    ASSERT_EQ(result.status, ImportResult::Imported) << result.error.toStdString();
    EXPECT_EQ(result.count, 2);
    EXPECT_EQ(queryColumn(file, "select team from scenes order by id"), (QStringList{"Бой", "A", "Бой", "A"}));
}

// The reasons a failed import or command gives are read by the user: Russian,
// apart from the name of a table or a column they are about.
TEST_F(ImportTest, EveryReasonIsRussian) {
    const QString notADatabase = dir.filePath("text.db");
    {
        QFile text(notADatabase);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(4096, 'x'));
    }
    struct Case {
        const char *what;
        std::function<QString()> failure;
        QString expected;
    };
    const Case cases[] = {
        {"no file given",
         [] {
             CollectionStore other;
             EXPECT_FALSE(other.open(QString()));
             return other.lastError();
         },
         platform::ownFailureText(platform::OwnFailure::NoFileName)},
        {"open a file that is not a database",
         [&] {
             CollectionStore other;
             EXPECT_FALSE(other.open(notADatabase));
             return other.lastError();
         },
         "Файл не является базой данных"},
        {"import from a file that is not a database", [&] { return store.importFrom(notADatabase).error; },
         "Файл не является базой данных"},
        {"import from a source without the table",
         [&] { return store.importFrom(sourceWith("other.db", "create table other (x);")).error; },
         "нет такой таблицы: scenes"},
        {"import from a source that lacks a column",
         [&] {
             return store.importFrom(sourceWith("narrow.db", "create table scenes (id, dt, team);")).error;
         },
         "нет такого столбца: section"},
        {"import cancelled",
         [&] {
             store.requestCancel();
             const QString error = store.importFrom(sourceWith("one.db", "create table scenes (id, dt, team, section,"
                                                                         " subsection, text_type, quality, authors,"
                                                                         " bookname, data, symbols, words, lines);"
                                                                         "insert into scenes (id) values (1);"))
                                       .error;
             store.clearCancel();
             return error;
         },
         platform::ownFailureText(platform::OwnFailure::Cancelled)},
        {"deletions cancelled",
         [&] {
             store.requestCancel();
             EXPECT_FALSE(store.deletePassages({1}));
             store.clearCancel();
             return store.lastError();
         },
         platform::ownFailureText(platform::OwnFailure::Cancelled)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.failure().toStdString(), c.expected.toStdString()) << c.what;
    }
    const ImportResult view = store.importFrom(sourceWith("view.db", "create view scenes as select 1 as id;"));
    EXPECT_EQ(view.status, ImportResult::NotATable);
    EXPECT_FALSE(QString(view.error).remove(QStringLiteral("scenes")).contains(QRegularExpression("[A-Za-z]")))
        << view.error.toStdString();
    EXPECT_EQ(rowCount(file), 1);
}
