/*
 * Exercises CollectionStore against real SQLite files in a temporary folder: opening rules, adding
 * passages with bound values and computed counts, distinct value lists, search by criteria with
 * its ordering and text cutting, deletions one at a time or in batches, and compacting. Each test
 * builds a collection with writeCollection, opens it through the fixture, then inspects the file
 * through separate connections with rowCount and queryColumn. What is checked is therefore what
 * reached the file, not what the store reports.
 */
#include <gtest/gtest.h>

#include "collection_fixture.h"
#include "passage_collection/engine/collection_store.h"
#include "platform/error_texts.h"
#include "tests/support/file_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cerrno>
#include <unistd.h>

using namespace dalvenne;

namespace {

class CollectionStoreTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // A failed ASSERT returns only from this helper, so the calling test goes on and fails at its
    // later checks.
    void openStore(const QString &file) { ASSERT_TRUE(store.open(file)) << store.lastError().toStdString(); }

    QTemporaryDir dir;
    CollectionStore store;
};

// A failed search (no value) gives an empty list just like a search with no matches, so tests that
// must tell these apart check has_value first.
QStringList ids(const std::optional<QList<FoundPassage>> &rows) {
    QStringList out;
    if (rows)
        for (const FoundPassage &r : *rows) out << r.id;
    return out;
}

QStringList qualities(const std::optional<QList<FoundPassage>> &rows) {
    QStringList out;
    if (rows)
        for (const FoundPassage &r : *rows) out << r.quality;
    return out;
}

// Root can write files that lack write permission, so the read-only test must skip when the
// effective user id is 0.
bool runningAsRoot() { return geteuid() == 0; }

}  // namespace

TEST_F(CollectionStoreTest, MissingFileIsNotCreated) {
    const QString missing = path("none.db");
    EXPECT_FALSE(store.open(missing));
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(QFileInfo::exists(missing));
    // ensureOpen is held to the same rule: the missing file must still not exist afterwards.
    EXPECT_FALSE(store.ensureOpen(missing));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(CollectionStoreTest, FileThatIsNotADatabaseFailsToOpen) {
    const QString text = path("notes.db");
    test_support::writeBytes(text, QByteArray("Это не база данных, а просто текст.\r\n").repeated(200));
    EXPECT_FALSE(store.open(text));
    EXPECT_FALSE(store.isOpen());
}

TEST_F(CollectionStoreTest, AnEmptyCollectionIsNeverMadeOverAFile) {
    const QString existing = path("existing.db");
    test_support::writeBytes(existing, QByteArray("текст"));
    QString error;
    EXPECT_FALSE(createEmptyCollection(existing, &error));
    // The error joins the system text for EEXIST with the path, and the existing bytes stay
    // untouched.
    EXPECT_EQ(error, platform::systemErrorText(EEXIST) + ": " + existing);
    EXPECT_EQ(test_support::readBytes(existing), QByteArray("текст"));
}

TEST_F(CollectionStoreTest, UriLikeNameIsAFileName) {
    // "file:x.db?mode=rwc" names a file in the current folder, and that file
    // does not exist, so nothing opens and nothing is created.
    const QString cwd = QDir::currentPath();
    // With the temporary folder current, any file the open created would land there, so an empty
    // folder afterwards proves nothing was made.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_FALSE(store.open("file:x.db?mode=rwc"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    // The current folder is process-wide, so it is restored for the tests that follow.
    QDir::setCurrent(cwd);
}

TEST_F(CollectionStoreTest, RelativePathIsTakenFromTheCurrentFolder) {
    writeCollection(path("rel.db"), {});
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    EXPECT_TRUE(store.open("rel.db"));
    QDir::setCurrent(cwd);
}

TEST_F(CollectionStoreTest, ValuesAreBoundAndStoredVerbatim) {
    const QString file = path("c.db");
    writeCollection(file, {{"Бой", "", "", "Описание", "3", "А", "Б", "x"}});
    openStore(file);
    // A title shaped like an SQL injection must be stored as is, which holds only if values are
    // bound rather than spliced into the statement.
    const QString title = QStringLiteral("x'); delete from scenes; --");
    const QString text = QStringLiteral("Он сказал: \"Нет; 'да'\".\r\nКонец");
    ASSERT_TRUE(store.addPassage({"Бой", "", "", "Диалог", "5", "Толстой Л. Н.", title}, text, "2024-05-01 12:00:00"));
    EXPECT_EQ(rowCount(file), 2);
    EXPECT_EQ(queryColumn(file, "select bookname from scenes where id=2"), QStringList{title});
    EXPECT_EQ(queryColumn(file, "select data from scenes where id=2"), QStringList{text});
    // Matching the hex of the stored bytes with the UTF-8 of the text shows data is stored as
    // UTF-8, and the 0D0A check shows CRLF is not normalised.
    EXPECT_EQ(queryColumn(file, "select hex(data) from scenes where id=2"), QStringList{QString(text.toUtf8().toHex().toUpper())});
    EXPECT_TRUE(queryColumn(file, "select hex(data) from scenes where id=2").value(0).contains("0D0A"));
    // An empty section is stored as text of length 0, not as NULL.
    EXPECT_EQ(queryColumn(file, "select typeof(section) || ',' || length(section) from scenes where id=2"),
              QStringList{"text,0"});
    // The counts come from addPassage: the first line has 23 characters, CRLF adds 2 and "Конец"
    // 5, giving 30 symbols; five space-separated words; two lines.
    EXPECT_EQ(queryColumn(file, "select dt || '|' || symbols || '|' || words || '|' || lines from scenes where id=2"),
              QStringList{"2024-05-01 12:00:00|30|5|2"});
    EXPECT_EQ(queryColumn(file, "select typeof(symbols) from scenes where id=2"), QStringList{"integer"});
}

TEST_F(CollectionStoreTest, ListsAreDistinctInCodePointOrder) {
    const QString file = path("c.db");
    writeCollection(file, {
        {"Ёлка", "", "", "Описание", "1", "Бунин", "Т1", "a"},
        {"Авария", "", "", "Диалог", "1", "Бунин", "Т2", "a"},
        {"бой", "", "", "Описание", "1", "Чехов", "Т1", "a"},
        {"", "", "", "Описание", "1", "Чехов", "", "a"},
        {"Авария", "", "", "Описание", "1", "Бунин", "Т1", "a"},
    });
    openStore(file);
    const ValueList themes = store.values(ListColumn::Themes);
    EXPECT_TRUE(themes.ok);
    // Duplicates collapse and the order is by code point: the empty string, then Ё (U+0401) before
    // А (U+0410) before б (U+0431), unlike alphabetical order.
    EXPECT_EQ(themes.values, (QStringList{"", "Ёлка", "Авария", "бой"}));
    EXPECT_EQ(store.values(ListColumn::Types).values, (QStringList{"Диалог", "Описание"}));
    EXPECT_EQ(store.values(ListColumn::Authors).values, (QStringList{"Бунин", "Чехов"}));
    EXPECT_EQ(store.values(ListColumn::Titles).values, (QStringList{"", "Т1", "Т2"}));
}

TEST_F(CollectionStoreTest, SectionsAndSubsectionsOfATheme) {
    const QString file = path("c.db");
    writeCollection(file, {
        {"Бой", "", "", "Т", "1", "А", "Н", "a"},
        {"Бой", "Дуэль", "Рапиры", "Т", "1", "А", "Н", "a"},
        {"Бой", "Дуэль", "Пистолеты", "Т", "1", "А", "Н", "a"},
        {"Любовь", "Письмо", "", "Т", "1", "А", "Н", "a"},
    });
    openStore(file);
    EXPECT_EQ(store.sections("Бой").values, (QStringList{"", "Дуэль"}));
    // A theme's empty section yields just an empty subsection.
    EXPECT_EQ(store.subsections("Бой", "").values, QStringList{""});
    EXPECT_EQ(store.subsections("Бой", "Дуэль").values, (QStringList{"Пистолеты", "Рапиры"}));
    EXPECT_TRUE(store.sections("Нет такой").values.isEmpty());
    // A quote-laden theme matches nothing, again showing the value is bound.
    EXPECT_TRUE(store.sections("Бой' or '1'='1").values.isEmpty());
}

TEST_F(CollectionStoreTest, ListQueriesFailWithoutTheTable) {
    const QString file = path("empty.db");
    {
        platform::SqliteDatabase db;
        ASSERT_TRUE(db.open(file, platform::SqliteDatabase::ReadWriteCreate));
        ASSERT_TRUE(db.exec("create table other (x)"));
    }
    openStore(file);
    for (ListColumn c : {ListColumn::Themes, ListColumn::Types, ListColumn::Authors, ListColumn::Titles}) {
        const ValueList list = store.values(c);
        EXPECT_FALSE(list.ok);
        EXPECT_EQ(list.error, "нет такой таблицы: scenes");
    }
    EXPECT_FALSE(store.sections("x").ok);
    // Without the table search gives no value at all rather than an empty list.
    EXPECT_FALSE(store.search({}).has_value());
}

TEST_F(CollectionStoreTest, SearchOrdersByQualityAsTextDescending) {
    const QString file = path("c.db");
    writeCollection(file, {
        {"Т", "", "", "Т", "1", "А", "Н", "a"},
        {"Т", "", "", "Т", "5", "А", "Н", "b"},
        {"Т", "", "", "Т", "3", "А", "Н", "c"},
        {"Т", "", "", "Т", "10", "А", "Н", "d"},
    });
    openStore(file);
    // Quality is compared as text, so "10" falls between "3" and "1" in descending order.
    EXPECT_EQ(qualities(store.search({})), (QStringList{"5", "3", "10", "1"}));
}

TEST_F(CollectionStoreTest, SearchMatchesEveryChosenCriterionIncludingEmpty) {
    const QString file = path("c.db");
    writeCollection(file, {
        {"", "", "", "Диалог", "1", "А", "Н", "1"},
        {"Бой", "", "", "Описание", "2", "А", "Н", "2"},
        {"Бой", "Дуэль", "Рапиры", "Диалог", "3", "Б", "М", "3"},
        {"Бой", "Дуэль", "", "Диалог", "4", "Б", "Н", "4"},
    });
    openStore(file);
    struct Case { SearchCriteria c; QStringList ids; };
    // crit makes criteria with only the fields the setter assigns; unassigned fields leave a
    // column unfiltered, while an assigned empty string matches only empty values, as theme ""
    // picking row 1 shows.
    auto crit = [](auto setter) { SearchCriteria c; setter(c); return c; };
    // Setting subsection to "" drops row 3, whose subsection is Рапиры, leaving row 4.
    const Case cases[] = {
        {{}, {"4", "3", "2", "1"}},
        {crit([](SearchCriteria &c) { c.theme = ""; }), {"1"}},
        {crit([](SearchCriteria &c) { c.theme = "Бой"; c.type = "Диалог"; }), {"4", "3"}},
        {crit([](SearchCriteria &c) { c.theme = "Бой"; c.section = "Дуэль"; c.subsection = ""; }), {"4"}},
        {crit([](SearchCriteria &c) { c.authors = "Б"; c.title = "М"; }), {"3"}},
        {crit([](SearchCriteria &c) { c.theme = "Бой"; c.type = "Нет"; }), {}},
    };
    for (const Case &c : cases) {
        const auto rows = store.search(c.c);
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(ids(rows), c.ids);
    }
}

TEST_F(CollectionStoreTest, SearchReadsEveryColumnAsTextAndHidesIdMinusOne) {
    const QString file = path("c.db");
    SceneRow hidden{"Т", "", "", "Т", "9", "А", "Н", "скрыто"};
    // The row with id -1 stays out of search results yet passageText still reads it.
    hidden.id = -1;
    SceneRow shown{"Тема", "Р", "П", "Тип", "4", "Авт", "Назв", QString(1000, u'а')};
    shown.id = 7;
    // dt "junk" comes back unchanged, so dt is read as plain text with no date parsing.
    shown.dt = "junk";
    shown.symbols = 1000; shown.words = 1; shown.lines = 1;
    writeCollection(file, {hidden, shown});
    openStore(file);
    // The limit of 200 cuts the found text to 200 characters while passageText still returns all
    // 1000.
    const auto rows = store.search({}, 200);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 1);
    const FoundPassage &r = rows->at(0);
    EXPECT_EQ(QStringList({r.id, r.dt, r.theme, r.section, r.subsection, r.type, r.quality, r.authors, r.title,
                           r.symbols, r.words, r.lines}),
              QStringList({"7", "junk", "Тема", "Р", "П", "Тип", "4", "Авт", "Назв", "1000", "1", "1"}));
    EXPECT_EQ(r.text, QString(200, u'а'));
    EXPECT_EQ(store.passageText(7), QString(1000, u'а'));
    EXPECT_EQ(store.passageText(-1), QString("скрыто"));
    EXPECT_FALSE(store.passageText(8).has_value());
}

TEST_F(CollectionStoreTest, NullValuesReadAsEmptyText) {
    const QString file = path("c.db");
    writeCollection(file, {});
    {
        platform::SqliteDatabase db;
        ASSERT_TRUE(db.open(file, platform::SqliteDatabase::ReadWrite));
        // Only team is set; section, symbols and data must come back as empty strings.
        ASSERT_TRUE(db.exec("insert into scenes (team) values ('Бой')"));
    }
    openStore(file);
    const auto rows = store.search({});
    ASSERT_TRUE(rows && rows->size() == 1);
    EXPECT_EQ(rows->at(0).section, "");
    EXPECT_EQ(rows->at(0).symbols, "");
    EXPECT_EQ(store.passageText(1), QString(""));
}

TEST_F(CollectionStoreTest, DeletingPassagesById) {
    const QString file = path("c.db");
    writeCollection(file, {{"a", "", "", "", "1", "", "", ""}, {"b", "", "", "", "2", "", "", ""},
                           {"c", "", "", "", "3", "", "", ""}});
    openStore(file);
    EXPECT_TRUE(store.deletePassage(2));
    // Deleting an id that does not exist still counts as success, as does 42 in the batch below.
    EXPECT_TRUE(store.deletePassage(99));
    EXPECT_EQ(queryColumn(file, "select id from scenes order by id"), (QStringList{"1", "3"}));
    EXPECT_TRUE(store.deletePassages({1, 3, 42}));
    EXPECT_EQ(rowCount(file), 0);
}

TEST_F(CollectionStoreTest, DeletingFromAReadOnlyFileFails) {
    if (runningAsRoot()) GTEST_SKIP() << "root writes read-only files";
    const QString file = path("c.db");
    writeCollection(file, {{"a", "", "", "", "1", "", "", ""}, {"b", "", "", "", "2", "", "", ""}});
    // With the file read-only the open still succeeds; only the writes fail and both rows remain.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    openStore(file);
    EXPECT_FALSE(store.deletePassages({1, 2}));
    EXPECT_FALSE(store.deleteAll());
    EXPECT_EQ(rowCount(file), 2);
}

TEST_F(CollectionStoreTest, DeleteAllKeepsIdsFromBeingReused) {
    const QString file = path("c.db");
    writeCollection(file, {{"a", "", "", "", "1", "", "", ""}, {"b", "", "", "", "2", "", "", ""}});
    openStore(file);
    ASSERT_TRUE(store.deleteAll());
    EXPECT_EQ(rowCount(file), 0);
    ASSERT_TRUE(store.addPassage({"c", "", "", "", "1", "", ""}, "x", "2024-01-01 00:00:00"));
    // After deleteAll the next id is 3, so the ids of the two deleted rows are not handed out
    // again.
    EXPECT_EQ(queryColumn(file, "select id from scenes"), QStringList{"3"});
}

TEST_F(CollectionStoreTest, CompactGivesLargePagesAndKeepsRows) {
    const QString file = path("c.db");
    {
        platform::SqliteDatabase db;
        ASSERT_TRUE(db.open(file, platform::SqliteDatabase::ReadWriteCreate));
        // Page size is set before the schema, so the file starts with 4096-byte pages for compact
        // to change.
        ASSERT_TRUE(db.exec("PRAGMA page_size=4096"));
        ASSERT_TRUE(db.execScript(collectionSchema()));
    }
    openStore(file);
    // 200 passages of 500 characters, then deleting every odd id, leave free pages for compact to
    // reclaim.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(store.addPassage({"Т", "", "", "", QString::number(i % 10), "", ""}, QString(500, QChar(u'а' + i % 30)),
                                     "2024-01-01 00:00:00"));
    for (int id = 1; id <= 200; id += 2) ASSERT_TRUE(store.deletePassage(id));
    // One concatenated string of every row lets a single comparison show compact kept all rows and
    // values.
    const QString all = "select group_concat(id || dt || team || quality || data || symbols, '|') from scenes order by id";
    const QStringList before = queryColumn(file, all);
    EXPECT_EQ(queryColumn(file, "pragma page_size"), QStringList{"4096"});
    EXPECT_NE(queryColumn(file, "pragma freelist_count"), QStringList{"0"});

    ASSERT_TRUE(store.compact()) << store.lastError().toStdString();
    EXPECT_EQ(queryColumn(file, "pragma page_size"), QStringList{"16384"});
    EXPECT_EQ(queryColumn(file, "pragma freelist_count"), QStringList{"0"});
    EXPECT_EQ(queryColumn(file, all), before);
    // The connection is still usable afterwards.
    EXPECT_TRUE(store.addPassage({"Т", "", "", "", "1", "", ""}, "x", "2024-01-01 00:00:00"));
}

TEST_F(CollectionStoreTest, CompactFailsWhileAnotherConnectionReads) {
    const QString file = path("c.db");
    writeCollection(file, {{"a", "", "", "", "1", "", "", QString(60000, u'а')}, {"b", "", "", "", "2", "", "", "текст"}});
    openStore(file);
    // Removing the 60,000-character passage leaves free pages that a successful compact would have
    // cleared.
    ASSERT_TRUE(store.deletePassage(1));
    const QStringList freePages = queryColumn(file, "pragma freelist_count");
    ASSERT_NE(freePages, QStringList{"0"});
    platform::SqliteDatabase other;
    ASSERT_TRUE(other.open(file, platform::SqliteDatabase::ReadOnly));
    ASSERT_TRUE(other.exec("BEGIN"));
    platform::SqliteStatement reading = other.prepare("select data from scenes");
    // The read is inside BEGIN and its statement stays open, so the shared lock lasts until both
    // are released below.
    ASSERT_TRUE(reading.next());   // holds a shared lock
    ASSERT_TRUE(store.open(file));
    // The reader keeps its lock past the busy timeout.
    EXPECT_FALSE(store.compact());
    EXPECT_FALSE(store.lastError().isEmpty());
    // Replacing the statement with an empty one ends the read before the connection closes.
    reading = platform::SqliteStatement();
    other.close();
    EXPECT_EQ(queryColumn(file, "select data from scenes"), QStringList{"текст"});
    // An unchanged free page count shows the failed compact rebuilt nothing.
    EXPECT_EQ(queryColumn(file, "pragma freelist_count"), freePages);   // not rebuilt
}

TEST_F(CollectionStoreTest, ARefusedDeletionStopsTheBatchAndKeepsEveryRow) {
    // A trigger stands in for a file that refuses writes (root writes even
    // read-only files).
    const QString file = path("c.db");
    writeCollection(file, {{"a", "", "", "", "1", "", "", "keep"}, {"b", "", "", "", "2", "", "", "x"},
                           {"c", "", "", "", "3", "", "", "keep"}});
    {
        platform::SqliteDatabase db;
        ASSERT_TRUE(db.open(file, platform::SqliteDatabase::ReadWrite));
        // The trigger aborts any deletion of a row whose data is "keep", as a write-refusing file
        // would.
        ASSERT_TRUE(db.exec("create trigger refuse before delete on scenes when old.data = 'keep'"
                            " begin select raise(abort, 'refused'); end"));
    }
    openStore(file);
    int steps = 0;
    // In the order 2, 1, 3, row 2 is deleted and row 1 is refused; the callback runs twice and row
    // 3 is never tried. Row 2 is still there afterwards, so the batch's earlier deletion was
    // undone.
    EXPECT_FALSE(store.deletePassages({2, 1, 3}, [&](qint64, qint64) { ++steps; }));
    EXPECT_EQ(store.lastError(), platform::sqliteErrorText(SQLITE_CONSTRAINT));
    EXPECT_EQ(steps, 2);   // row 3 was not tried
    EXPECT_EQ(queryColumn(file, "select id from scenes order by id"), (QStringList{"1", "2", "3"}));
    // deleteAll meets the same trigger and fails, keeping all three rows.
    EXPECT_FALSE(store.deleteAll());
    EXPECT_EQ(rowCount(file), 3);
}

TEST_F(CollectionStoreTest, SearchCutsTextsToUtf16UnitsWhateverTheCharacters) {
    const QString file = path("c.db");
    // This emoji lies outside the Basic Multilingual Plane, so it takes two UTF-16 units.
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    struct Case { QString text; int limit; QString cut; };
    // A limit of 200 keeps 100 emoji; a limit of 5 keeps two whole emoji plus the first unit of
    // the third, so the cut falls on UTF-16 units even inside a pair; a negative limit leaves the
    // text uncut.
    const Case cases[] = {
        {QString(1000, u'а'), 200, QString(200, u'а')},
        {emoji.repeated(150), 200, emoji.repeated(100)},
        {emoji.repeated(150), 5, emoji.repeated(2) + emoji.at(0)},
        {"короткий", 200, "короткий"},
        {QString(300, u'б'), -1, QString(300, u'б')},
    };
    QList<SceneRow> rows;
    // The rows get ids 1 to 5 in case order, which the loop below finds by i + 1.
    for (const Case &c : cases) rows.append({"Т", "", "", "", "1", "", "", c.text});
    writeCollection(file, rows);
    openStore(file);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SearchCriteria only;
        only.theme = "Т";
        const auto found = store.search(only, cases[i].limit);
        ASSERT_TRUE(found.has_value());
        const auto it = std::find_if(found->begin(), found->end(),
                                     [&](const FoundPassage &p) { return p.id == QString::number(i + 1); });
        ASSERT_NE(it, found->end());
        EXPECT_EQ(it->text, cases[i].cut) << i;
    }
}
