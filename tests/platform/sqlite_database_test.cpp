/*
 * Exercises platform::SqliteDatabase and SqliteStatement against real files in temporary
 * directories, each test building its own database through the wrapper or from raw bytes. A
 * connection is opened in one of three modes. Statements come from prepare() and are driven by the
 * bind calls, next(), exec() and reset(). Failures surface as false returns plus lastError() and
 * flags such as failed(), timedOut(), overLimit() and lockedOut(). The time and value limits
 * belong to one connection, while the heap and temporary-file caps apply to the whole process, so
 * tests that change the caps restore the defaults on exit. Opens that could block on a FIFO run on
 * another thread under a deadline.
 */
#include "platform/sqlite_database.h"

#include <gtest/gtest.h>

#include "tests/support/file_fixture.h"
#include "tests/support/text_checks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using test_support::hasLatinLetter;

using platform::SqliteDatabase;
using platform::SqliteStatement;

namespace {

using test_support::readBytes;
using test_support::writeBytes;

// A database with a table of (section, subsection) pairs, made through the
// wrapper itself.
void makeDatabase(const QString &path) {
    // ASSERT_* inside a void helper only returns from the helper, so a failure here is recorded
    // but the calling test goes on with whatever file exists.
    SqliteDatabase db;
    ASSERT_TRUE(db.open(path, SqliteDatabase::ReadWriteCreate)) << db.lastError().toStdString();
    // Gives ids 1 to 3: two rows share a section and the third has a NULL subsection, which later
    // tests rely on for a count of 3, for ordering and for null reads.
    ASSERT_TRUE(db.execScript("CREATE TABLE t (id INTEGER PRIMARY KEY, section TEXT, subsection TEXT);"
                              "INSERT INTO t (section, subsection) VALUES ('Тело', 'Рост');"
                              "INSERT INTO t (section, subsection) VALUES ('Тело', 'Вес');"
                              "INSERT INTO t (section, subsection) VALUES ('Дух', NULL);"));
}

// Runs work on another thread and waits for it; when it has not ended after
// a generous while, unblock() is called so that a hung open makes the test
// fail instead of hanging it. True when the work ended by itself.
template <typename Work, typename Unblock>
bool endsByItself(Work work, Unblock unblock) {
    // std::launch::async forces a real thread, so the 30-second wait below is a true deadline
    // rather than deferred work run at wait time.
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(30)) == std::future_status::ready) return true;
    // unblock() has to free the worker, because done.wait() (and the future's destructor) blocks
    // until the work returns; an unblock that does not help leaves the test hung.
    unblock();
    done.wait();
    return false;
}

// Ends the wait of a reader stuck on the FIFO: it gets a writer, some zero
// bytes and then the end of the file.
void releaseReaders(const QString &fifo) {
    // O_RDWR makes this process a writer, which lets a reader blocked in open() go on; O_NONBLOCK
    // keeps this open from waiting itself. If the FIFO cannot be opened, nothing is done.
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
    if (fd < 0) return;
    const QByteArray zeros(4096, '\0');
    // The write result is ignored on purpose; after close() no writer is left, so the reader sees
    // the 4096 zeros and then end of file.
    [[maybe_unused]] const auto written = ::write(fd, zeros.constData(), size_t(zeros.size()));
    ::close(fd);
}

}  // namespace

TEST(SqliteDatabase, OpeningNeverCreatesAFileUnlessAsked) {
    QTemporaryDir dir;
    const QString path = dir.filePath("missing.db");
    // Neither ReadOnly nor ReadWrite may create the file; a failed open still records the
    // requested path and gives a reason.
    for (auto mode : {SqliteDatabase::ReadOnly, SqliteDatabase::ReadWrite}) {
        SqliteDatabase db;
        EXPECT_FALSE(db.open(path, mode));
        EXPECT_FALSE(db.isOpen());
        EXPECT_FALSE(db.lastError().isEmpty());
        EXPECT_EQ(db.path(), path);
        EXPECT_FALSE(QFile::exists(path));
    }
    // Only ReadWriteCreate makes the missing file.
    SqliteDatabase db;
    EXPECT_TRUE(db.open(path, SqliteDatabase::ReadWriteCreate));
    EXPECT_TRUE(QFile::exists(path));
}

TEST(SqliteDatabase, RefusesPathsThatAreNotAbsolute) {
    QTemporaryDir dir;
    const QString inside = dir.filePath("x.db");
    // Empty and relative names are refused, and so are URI forms, with or without a query string
    // or an authority, even though they name a file inside the temporary directory.
    const QString cases[] = {
        "",
        "relative.db",
        "file:" + inside,
        "file:" + inside + "?mode=rwc",
        "file://" + inside,
    };
    for (const QString &path : cases) {
        SqliteDatabase db;
        EXPECT_FALSE(db.open(path, SqliteDatabase::ReadWriteCreate)) << path.toStdString();
        // Both checks guard against a file made as a side effect: one inside the temporary
        // directory for the URI forms, one in the working directory for the relative name.
        EXPECT_FALSE(QFile::exists(inside));
        EXPECT_FALSE(QFile::exists("relative.db"));
    }
}

TEST(SqliteDatabase, AFileThatIsNotADatabaseFailsToOpen) {
    QTemporaryDir dir;
    const QString path = dir.filePath("text.db");
    // The text is longer than the 100-byte SQLite header, so the open has a whole header to reject
    // rather than a short file.
    const QByteArray bytes("Это не база данных, а просто текст длиной больше ста байт. "
                           "Это не база данных, а просто текст длиной больше ста байт.\n");
    writeBytes(path, bytes);
    for (auto mode : {SqliteDatabase::ReadOnly, SqliteDatabase::ReadWrite}) {
        SqliteDatabase db;
        EXPECT_FALSE(db.open(path, mode));
        EXPECT_FALSE(db.isOpen());
        EXPECT_FALSE(db.lastError().isEmpty());
    }
    // A failed open must leave the file byte for byte as written.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

TEST(SqliteDatabase, AnEmptyFileIsAnEmptyDatabase) {
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.db");
    // A zero-length file opens even in ReadOnly mode and has no schema, so the sqlite_master count
    // is 0.
    writeBytes(path, {});
    SqliteDatabase db;
    ASSERT_TRUE(db.open(path, SqliteDatabase::ReadOnly));
    SqliteStatement q = db.prepare("SELECT count(*) AS n FROM sqlite_master");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integer("n"), 0);
}

TEST(SqliteDatabase, ReadOnlyConnectionsCannotWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.db");
    makeDatabase(path);
    SqliteDatabase db;
    ASSERT_TRUE(db.open(path, SqliteDatabase::ReadOnly));
    // The write fails on the read-only connection, and the three rows from makeDatabase remain.
    EXPECT_FALSE(db.exec("DELETE FROM t"));
    EXPECT_FALSE(db.lastError().isEmpty());
    SqliteStatement q = db.prepare("SELECT count(*) FROM t");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integerAt(0), 3);
}

TEST(SqliteDatabase, BoundTextRoundTripsUnchanged) {
    QTemporaryDir dir;
    SqliteDatabase db;
    ASSERT_TRUE(db.open(dir.filePath("b.db"), SqliteDatabase::ReadWriteCreate));
    ASSERT_TRUE(db.exec("CREATE TABLE v (id INTEGER PRIMARY KEY, s TEXT)"));
    // Text that would break naive string splicing: an apostrophe, an injection-shaped value,
    // double quotes with a semicolon, a CRLF pair, the empty string and non-ASCII characters.
    const QString values[] = {
        "О'Нил",
        "'); DROP TABLE v; --",
        "\"кавычки\" и ; точка с запятой",
        "строка\r\nвторая",
        "",
        QString::fromUtf8("ёЁ \xF0\x9F\x98\x80"),
    };
    SqliteStatement insert = db.prepare("INSERT INTO v (s) VALUES (?1)");
    ASSERT_TRUE(insert.valid());
    // The table is new, so rowids are 1, 2, … in insert order and ++id follows lastInsertRowId().
    qint64 id = 0;
    for (const QString &value : values) {
        ASSERT_TRUE(insert.bindText(1, value));
        ASSERT_TRUE(insert.exec()) << insert.lastError().toStdString();
        EXPECT_EQ(db.changes(), 1);
        EXPECT_EQ(db.lastInsertRowId(), ++id);
        // reset() readies the statement for the next exec(); the next pass's bindText replaces
        // parameter 1.
        insert.reset();
    }
    // A named :id parameter here, against the positional ?1 in the insert; bindInteger takes the
    // name as written, colon included.
    SqliteStatement select = db.prepare("SELECT s, typeof(s) AS kind FROM v WHERE id = :id");
    for (int i = 0; i < int(std::size(values)); ++i) {
        select.reset();
        // Value i sits at rowid i + 1, the numbering the insert loop produced.
        ASSERT_TRUE(select.bindInteger(":id", i + 1));
        ASSERT_TRUE(select.next());
        EXPECT_EQ(select.text("s"), values[i]);
        EXPECT_EQ(select.text("kind"), "text");  // "" is stored as text, not NULL
        EXPECT_FALSE(select.next());
    }
    // The bound apostrophe compares equal to the stored one and exactly one row matches, so the
    // quote was kept as data.
    SqliteStatement lookup = db.prepare("SELECT count(*) FROM v WHERE s = ?1");
    lookup.bindText(1, "О'Нил");
    ASSERT_TRUE(lookup.next());
    EXPECT_EQ(lookup.integerAt(0), 1);
}

TEST(SqliteDatabase, ColumnsAreReadByName) {
    QTemporaryDir dir;
    const QString path = dir.filePath("c.db");
    makeDatabase(path);
    SqliteDatabase db;
    ASSERT_TRUE(db.open(path, SqliteDatabase::ReadOnly));
    SqliteStatement q = db.prepare("SELECT id, section, subsection FROM t ORDER BY id");
    ASSERT_TRUE(q.valid());
    EXPECT_EQ(q.columnCount(), 3);
    // Column lookup ignores case, so "SECTION" finds index 1, and an unknown name gives -1.
    EXPECT_EQ(q.columnIndex("subsection"), 2);
    EXPECT_EQ(q.columnIndex("SECTION"), 1);
    EXPECT_EQ(q.columnIndex("nope"), -1);
    QStringList rows;
    // text() renders the integer id as "1"; a NULL subsection reads as empty text, so isNull() is
    // what marks row 3.
    while (q.next())
        rows << q.text("id") + ":" + q.text("Section") + "/" + q.text("subsection") +
                    (q.isNull("subsection") ? "(null)" : "");
    // Running out of rows is not a failure.
    EXPECT_FALSE(q.failed());
    EXPECT_EQ(rows, QStringList({"1:Тело/Рост", "2:Тело/Вес", "3:Дух/(null)"}));

    q.reset();
    ASSERT_TRUE(q.next());
    // Reading an unknown column returns empty text and marks the statement failed, with a reason.
    EXPECT_EQ(q.text("missing"), "");
    EXPECT_TRUE(q.failed());
    EXPECT_FALSE(q.lastError().isEmpty());
}

TEST(SqliteDatabase, StatementsRunAgainAfterTheEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath("d.db");
    makeDatabase(path);
    SqliteDatabase db;
    ASSERT_TRUE(db.open(path, SqliteDatabase::ReadOnly));
    SqliteStatement q = db.prepare("SELECT subsection FROM t WHERE section = ?1 ORDER BY subsection");
    q.bindText(1, "Тело");
    // There is no reset() between runs: after next() has returned false, the next call starts over
    // with the binding kept, so both runs yield "Вес" then "Рост" by ORDER BY.
    for (int run = 0; run < 2; ++run) {
        QStringList rows;
        while (q.next()) rows << q.text("subsection");
        EXPECT_EQ(rows, QStringList({"Вес", "Рост"}));
    }
    q.reset();
    q.bindText(1, "тело");  // comparison is case-sensitive
    // A query that finds no rows is not a failure.
    EXPECT_FALSE(q.next());
    EXPECT_FALSE(q.failed());
}

TEST(SqliteDatabase, PreparingFailuresGiveAnInvalidStatement) {
    QTemporaryDir dir;
    const QString path = dir.filePath("e.db");
    makeDatabase(path);
    SqliteDatabase db;
    ASSERT_TRUE(db.open(path, SqliteDatabase::ReadWrite));
    // Each case is rejected at prepare time: an unknown table, bad syntax, no statement at all, or
    // more than one statement, even when the extra one would run later.
    const char *cases[] = {
        "SELECT * FROM no_such_table",
        "SELEC 1",
        "",
        "  ;  ",
        "SELECT 1; SELECT 2",
        "SELECT 1; DELETE FROM t",
    };
    for (const char *sql : cases) {
        SqliteStatement q = db.prepare(sql);
        EXPECT_FALSE(q.valid()) << sql;
        EXPECT_FALSE(q.lastError().isEmpty()) << sql;
        // An invalid statement refuses bindings and steps, and failed() stays true.
        EXPECT_FALSE(q.bindText(1, "x"));
        EXPECT_FALSE(q.next());
        EXPECT_TRUE(q.failed());
    }
    SqliteStatement count = db.prepare("SELECT count(*) FROM t");
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.integerAt(0), 3);  // the DELETE after "SELECT 1;" never ran

    // A single statement followed only by a semicolon and a comment counts as one statement.
    EXPECT_TRUE(db.prepare("SELECT 1; -- a comment").valid());

    // A never-opened connection fails prepare(), exec() and execScript() alike.
    SqliteDatabase closed;
    SqliteStatement q = closed.prepare("SELECT 1");
    EXPECT_FALSE(q.valid());
    EXPECT_FALSE(closed.exec("SELECT 1"));
    EXPECT_FALSE(closed.execScript("SELECT 1"));
}

TEST(SqliteDatabase, AFailureWhileSteppingKeepsTheRowsAlreadyRead) {
    QTemporaryDir dir;
    SqliteDatabase db;
    ASSERT_TRUE(db.open(dir.filePath("f.db"), SqliteDatabase::ReadWriteCreate));
    // The smallest 64-bit value is written as a subtraction because the literal
    // 9223372036854775808 is too large for an integer and SQLite would read it as a real.
    ASSERT_TRUE(db.execScript("CREATE TABLE n (k INTEGER PRIMARY KEY, v INTEGER);"
                              "INSERT INTO n VALUES (1, 5), (2, 6), (3, -9223372036854775807 - 1), (4, 7);"));
    // abs() of the smallest integer overflows when the third row is reached.
    SqliteStatement q = db.prepare("SELECT abs(v) AS a FROM n ORDER BY k");
    // Rows 5 and 6 come out, then the step on the third row fails and the loop ends on that false
    // next().
    QList<qint64> rows;
    while (q.next()) rows << q.integer("a");
    EXPECT_EQ(rows, QList<qint64>({5, 6}));
    EXPECT_TRUE(q.failed());
    EXPECT_FALSE(q.lastError().isEmpty());
    EXPECT_FALSE(q.next());  // stays failed until reset
    // reset() clears the failure, and the statement can be stepped from its first row again.
    q.reset();
    EXPECT_FALSE(q.failed());
    EXPECT_TRUE(q.next());
}

TEST(SqliteDatabase, ScriptsStopAtTheFirstFailure) {
    QTemporaryDir dir;
    SqliteDatabase db;
    ASSERT_TRUE(db.open(dir.filePath("g.db"), SqliteDatabase::ReadWriteCreate));
    // The script runs one statement at a time: table a and the value 1 are kept, the insert into
    // the missing table fails, the value 3 is never inserted, and nothing done before the failure
    // is undone.
    EXPECT_FALSE(db.execScript("CREATE TABLE a (x); INSERT INTO a VALUES (1); "
                               "INSERT INTO nowhere VALUES (2); INSERT INTO a VALUES (3);"));
    EXPECT_FALSE(db.lastError().isEmpty());
    SqliteStatement q = db.prepare("SELECT group_concat(x) FROM a");
    ASSERT_TRUE(q.next());
    // group_concat over the single surviving row gives "1".
    EXPECT_EQ(q.textAt(0), "1");
}

TEST(SqliteDatabase, StatementsMayOutliveTheirConnection) {
    QTemporaryDir dir;
    const QString path = dir.filePath("h.db");
    makeDatabase(path);
    // Default-constructed here, then given a statement prepared on a connection that is destroyed
    // at the closing brace.
    SqliteStatement q;
    {
        SqliteDatabase db;
        ASSERT_TRUE(db.open(path, SqliteDatabase::ReadOnly));
        q = db.prepare("SELECT count(*) FROM t");
        ASSERT_TRUE(q.valid());
    }
    // Stepping still works after the SqliteDatabase object is gone, and all three rows are
    // counted.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.integerAt(0), 3);
}

TEST(SqliteDatabase, ReopeningAndMovingKeepOneConnection) {
    QTemporaryDir dir;
    const QString first = dir.filePath("1.db");
    makeDatabase(first);
    SqliteDatabase db;
    ASSERT_TRUE(db.open(first, SqliteDatabase::ReadOnly));
    // 2.db does not exist and ReadOnly never creates it, so this open fails and also drops the
    // earlier connection to 1.db.
    EXPECT_FALSE(db.open(dir.filePath("2.db"), SqliteDatabase::ReadOnly));
    EXPECT_FALSE(db.isOpen());  // a failed open leaves the connection closed
    ASSERT_TRUE(db.open(first, SqliteDatabase::ReadOnly));
    // The move hands over the open connection; db is not used again afterwards.
    SqliteDatabase moved = std::move(db);
    EXPECT_TRUE(moved.isOpen());
    EXPECT_TRUE(moved.prepare("SELECT 1").next());
    moved.close();
    EXPECT_FALSE(moved.isOpen());
}

// An endless recursive query stops at the connection's time limit: the step,
// exec() and execScript() fail and say so, and the connection keeps working.
TEST(SqliteDatabase, AStatementPastTheTimeLimitFails) {
    QTemporaryDir dir;
    SqliteDatabase db;
    ASSERT_TRUE(db.open(dir.filePath("endless.db"), SqliteDatabase::ReadWriteCreate));
    EXPECT_EQ(db.timeLimit(), SqliteDatabase::kDefaultTimeLimitMs);
    // The recursion never ends and WHERE i < 0 never keeps a row, so any query on the view runs
    // until something stops it; creating the view itself returns at once.
    ASSERT_TRUE(db.exec("CREATE VIEW endless AS WITH RECURSIVE n(i) AS"
                        " (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n WHERE i < 0"));
    // 200 ms keeps the test short; the default limit was checked just above.
    db.setTimeLimit(200);

    SqliteStatement query = db.prepare("SELECT count(*) FROM endless");
    ASSERT_TRUE(query.valid());
    EXPECT_FALSE(query.next());
    EXPECT_TRUE(query.failed());
    EXPECT_TRUE(query.timedOut());
    EXPECT_FALSE(query.lastError().isEmpty());
    // reset() clears timedOut() on the statement.
    query.reset();
    EXPECT_FALSE(query.timedOut());

    // The connection's own exec() and execScript() report the timeout through db.timedOut().
    EXPECT_FALSE(db.exec("SELECT * FROM endless"));
    EXPECT_TRUE(db.timedOut());
    EXPECT_FALSE(db.execScript("CREATE TABLE t (x); INSERT INTO t SELECT * FROM endless;"));
    EXPECT_TRUE(db.timedOut());

    // Ordinary work goes on, and a limit of 0 means none.
    SqliteStatement count = db.prepare("SELECT count(*) FROM sqlite_master");
    ASSERT_TRUE(count.next());
    EXPECT_FALSE(count.timedOut());
    // A successful exec() clears db.timedOut().
    EXPECT_TRUE(db.exec("SELECT 1"));
    EXPECT_FALSE(db.timedOut());
    // With the limit off, a 300000-row recursion runs to completion and every row is counted.
    db.setTimeLimit(0);
    SqliteStatement limited = db.prepare("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                                         " WHERE i < 300000) SELECT count(*) AS c FROM n");
    ASSERT_TRUE(limited.next());
    EXPECT_EQ(limited.integer("c"), 300000);
}

// A moved connection keeps its limit.
TEST(SqliteDatabase, TheTimeLimitMovesWithTheConnection) {
    QTemporaryDir dir;
    SqliteDatabase db;
    ASSERT_TRUE(db.open(dir.filePath("m.db"), SqliteDatabase::ReadWriteCreate));
    db.setTimeLimit(150);
    // This is move construction, where the earlier test used move assignment; the 150 ms limit has
    // to travel with the connection and still stop the endless query below.
    SqliteDatabase moved(std::move(db));
    EXPECT_EQ(moved.timeLimit(), 150);
    SqliteStatement endless = moved.prepare("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n)"
                                            " SELECT i FROM n WHERE i < 0");
    EXPECT_FALSE(endless.next());
    EXPECT_TRUE(endless.timedOut());
}

// A FIFO, a device or a folder is never a database, under the database's own
// name or under the name of its journal: opening fails at once, whatever the
// mode, and nothing waits for a writer.
TEST(SqliteDatabase, OnlyRegularFilesAreOpened) {
    QTemporaryDir dir;
    // Four paths that are not regular files, namely a FIFO, a directory, a symlink to /dev/zero
    // and a symlink to the FIFO, each tried in all three modes: twelve opens.
    const QString fifo = dir.filePath("pipe.db");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("folder.db");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString device = dir.filePath("zero.db");
    ASSERT_TRUE(QFile::link("/dev/zero", device));
    const QString linkToFifo = dir.filePath("link.db");
    ASSERT_TRUE(QFile::link(fifo, linkToFifo));

    for (const QString &path : {fifo, folder, device, linkToFifo}) {
        for (auto mode : {SqliteDatabase::ReadOnly, SqliteDatabase::ReadWrite, SqliteDatabase::ReadWriteCreate}) {
            SqliteDatabase db;
            // Starts true, so the check below passes only when open() itself returned false.
            bool opened = true;
            // The unblock always targets the FIFO, which both the FIFO path and the link resolve
            // to.
            EXPECT_TRUE(endsByItself([&] { opened = db.open(path, mode); }, [&] { releaseReaders(fifo); }))
                << path.toStdString() << " mode " << mode;
            EXPECT_FALSE(opened) << path.toStdString() << " mode " << mode;
            EXPECT_FALSE(db.isOpen());
            EXPECT_FALSE(db.lastError().isEmpty());
        }
    }
}

// A database whose hot-journal name is taken by a FIFO: reading it neither
// hangs nor reads the FIFO.
TEST(SqliteDatabase, AJournalThatIsNotARegularFileIsNeverRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.db");
    makeDatabase(path);
    // path + "-journal" is the name under which SQLite looks for a rollback journal; a FIFO there
    // would block a plain read of it.
    const QString journal = path + "-journal";
    ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
    for (auto mode : {SqliteDatabase::ReadOnly, SqliteDatabase::ReadWrite}) {
        // Only the ending counts here; whether open() or the step succeeds is not checked.
        bool ended = endsByItself(
            [&] {
                SqliteDatabase db;
                if (!db.open(path, mode)) return;
                SqliteStatement q = db.prepare("SELECT count(*) FROM t");
                q.next();
            },
            [&] { releaseReaders(journal); });
        EXPECT_TRUE(ended) << mode;
    }
}

// Another connection holds the file locked for a short while: opening waits
// for the lock as a statement would, instead of failing at once.
TEST(SqliteDatabase, OpeningWaitsForALockHeldElsewhere) {
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.db");
    makeDatabase(path);
    for (auto mode : {SqliteDatabase::ReadOnly, SqliteDatabase::ReadWrite}) {
        // holder is a separate connection to the same file; BEGIN EXCLUSIVE plus a write keeps its
        // lock until COMMIT.
        SqliteDatabase holder;
        ASSERT_TRUE(holder.open(path, SqliteDatabase::ReadWrite));
        ASSERT_TRUE(holder.exec("BEGIN EXCLUSIVE"));
        ASSERT_TRUE(holder.exec("INSERT INTO t (section, subsection) VALUES ('Сон', 'Храп')"));
        // From here on only the releasing thread uses the holder.
        std::thread release([&holder] {
            // After 300 ms the commit releases the lock, while the open() below is still waiting
            // for it.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            holder.exec("COMMIT");
        });
        SqliteDatabase db;
        const bool opened = db.open(path, mode);
        // Joined before any ASSERT can return, so the thread is never destroyed while still
        // joinable and never outlives holder.
        release.join();
        ASSERT_TRUE(opened) << mode << ": " << db.lastError().toStdString();
        SqliteStatement count = db.prepare("SELECT count(*) AS n FROM t WHERE section = 'Сон'");
        ASSERT_TRUE(count.next());
        // At least one row, because each of the two rounds commits another such row; seeing it
        // shows that open() returned after the lock was released.
        EXPECT_GE(count.integer("n"), 1);
    }
}

// Every step of this query is expensive (a string of tens of megabytes per
// row): the time limit still stops it soon after it has passed, not after
// hundreds of such rows.
TEST(SqliteDatabase, TheTimeLimitHoldsWhenSingleStepsAreExpensive) {
    QTemporaryDir dir;
    SqliteDatabase db;
    ASSERT_TRUE(db.open(dir.filePath("slow.db"), SqliteDatabase::ReadWriteCreate));
    db.setTimeLimit(300);
    // Each row builds a hex string of about 24 MB (twice 12000000 + i bytes), and up to 100000
    // rows are requested, so without a check inside a single expensive step the 300 ms limit could
    // be overrun by far.
    SqliteStatement query = db.prepare("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
                                       " SELECT count(*) FROM n WHERE length(hex(zeroblob(12000000 + i))) > i");
    ASSERT_TRUE(query.valid());
    // steady_clock keeps changes to the wall clock out of the measurement.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(query.next());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(query.timedOut());
    // Generous for a loaded machine: a row costs well under a second, and
    // the limit used to be looked at only every few hundred rows.
    EXPECT_LT(elapsed, std::chrono::seconds(10));
}

// SQLite's heap has a cap for the whole process: a value that would take
// more memory fails with an error, and smaller work goes on.
TEST(SqliteDatabase, SqliteMemoryHasACap) {
    EXPECT_EQ(SqliteDatabase::heapLimit(), SqliteDatabase::kDefaultHeapLimit);
    // The destructor restores the process-wide defaults even when an ASSERT returns early, so
    // later tests run under the usual caps.
    struct Restore {
        ~Restore() { SqliteDatabase::setProcessLimits(SqliteDatabase::kDefaultHeapLimit,
                                                      SqliteDatabase::kDefaultTemporaryLimit); }
    } restore;
    // 64 << 20 = 67108864 bytes, the "64 МБ" that the error message is expected to name.
    SqliteDatabase::setProcessLimits(qint64(64) << 20, SqliteDatabase::kDefaultTemporaryLimit);
    EXPECT_EQ(SqliteDatabase::heapLimit(), qint64(64) << 20);
    QTemporaryDir dir;
    SqliteDatabase db;
    ASSERT_TRUE(db.open(dir.filePath("big.db"), SqliteDatabase::ReadWriteCreate));
    db.setTimeLimit(0);
    // A blob of 100 MB.
    SqliteStatement huge = db.prepare("SELECT length(zeroblob(100000000) || 'x') AS n");
    EXPECT_FALSE(huge.next());
    EXPECT_TRUE(huge.failed());
    EXPECT_TRUE(huge.overLimit());
    // The reason has to name the database path, the memory cap and its size in megabytes.
    EXPECT_TRUE(huge.lastError().contains(dir.filePath("big.db"))) << huge.lastError().toStdString();
    EXPECT_TRUE(huge.lastError().contains("памяти")) << huge.lastError().toStdString();
    EXPECT_TRUE(huge.lastError().contains("64 МБ")) << huge.lastError().toStdString();
    // hex() of 1000000 bytes is 2000000 characters, which fits under the cap.
    SqliteStatement small = db.prepare("SELECT length(hex(zeroblob(1000000))) AS n");
    ASSERT_TRUE(small.next());
    EXPECT_EQ(small.integer("n"), 2000000);
}

// The temporary files of all connections share a cap: a sort that would
// spill more than that fails with an error instead of filling the disk, and
// its files are gone afterwards.
TEST(SqliteDatabase, TemporaryFilesHaveACap) {
    EXPECT_EQ(SqliteDatabase::temporaryLimit(), SqliteDatabase::kDefaultTemporaryLimit);
    struct Restore {
        ~Restore() { SqliteDatabase::setProcessLimits(SqliteDatabase::kDefaultHeapLimit,
                                                      SqliteDatabase::kDefaultTemporaryLimit); }
    } restore;
    // 16 << 20 = 16777216 bytes of temporary files, shared by all connections.
    SqliteDatabase::setProcessLimits(SqliteDatabase::kDefaultHeapLimit, qint64(16) << 20);
    QTemporaryDir dir;
    SqliteDatabase db;
    ASSERT_TRUE(db.open(dir.filePath("sort.db"), SqliteDatabase::ReadWriteCreate));
    // With the time limit off, only the cap can end these queries.
    db.setTimeLimit(0);
    // 40 rows of 2 MB each, sorted: about 80 MB of sort runs.
    SqliteStatement sort = db.prepare("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40)"
                                      " SELECT length(s) FROM (SELECT hex(zeroblob(1000000)) || i AS s FROM n)"
                                      " ORDER BY s");
    EXPECT_FALSE(sort.exec());
    EXPECT_TRUE(sort.overLimit());
    EXPECT_TRUE(sort.lastError().contains(dir.filePath("sort.db"))) << sort.lastError().toStdString();
    EXPECT_TRUE(sort.lastError().contains("временные файлы")) << sort.lastError().toStdString();
    // Replacing the statement with an empty one frees it together with its sort files, after which
    // no temporary bytes are counted.
    sort = SqliteStatement();
    EXPECT_EQ(SqliteDatabase::temporaryBytesInUse(), 0);

    // Four such rows make about 8 MB of sort data, half of the 16 MB cap.
    SqliteStatement fits = db.prepare("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4)"
                                      " SELECT length(s) FROM (SELECT hex(zeroblob(1000000)) || i AS s FROM n)"
                                      " ORDER BY s");
    EXPECT_TRUE(fits.exec()) << fits.lastError().toStdString();
}

// A connection may cap the length of one value: a statement that would make
// or read a longer one fails and says so, shorter values and columns that are
// not read are not hindered, and the cap holds across a reopen.
TEST(SqliteDatabase, AConnectionMayCapTheLengthOfAValue) {
    QTemporaryDir dir;
    const QString path = dir.filePath("short.db");
    {
        SqliteDatabase db;
        ASSERT_TRUE(db.open(path, SqliteDatabase::ReadWriteCreate));
        ASSERT_TRUE(db.execScript("CREATE TABLE t (name TEXT, picture BLOB);"
                                  "INSERT INTO t VALUES ('Тело', zeroblob(5000)), (hex(zeroblob(800)), NULL);"));
    }
    SqliteDatabase db;
    // Set before open() and kept through close() and reopen, which the second round checks.
    db.setValueLimit(1000);
    EXPECT_EQ(db.valueLimit(), 1000);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(db.open(path, SqliteDatabase::ReadOnly));
        // 'Тело' is 8 bytes in UTF-8; the WHERE drops the 1600-character hex name without its
        // value being read.
        SqliteStatement names = db.prepare("SELECT name FROM t WHERE length(name) < 100");
        ASSERT_TRUE(names.next()) << names.lastError().toStdString();
        EXPECT_EQ(names.textAt(0), "Тело");

        struct Case { const char *sql; };
        // Each case reaches a value over 1000 bytes: hex(zeroblob(600)) is 1200 characters,
        // picture holds a 5000-byte blob, and the long name is 1600 characters.
        const Case tooLong[] = {{"SELECT hex(zeroblob(600))"}, {"SELECT picture FROM t"},
                                {"SELECT name FROM t WHERE length(name) > 100"}};
        for (const Case &c : tooLong) {
            SqliteStatement q = db.prepare(c.sql);
            // Either step may be the one the cap stops; the expectation only needs the two steps
            // not both to succeed.
            EXPECT_FALSE(q.next() && q.next()) << c.sql;
            EXPECT_TRUE(q.failed()) << c.sql;
            EXPECT_TRUE(q.overLimit()) << c.sql;
            EXPECT_TRUE(q.lastError().contains(path)) << q.lastError().toStdString();
            EXPECT_TRUE(q.lastError().contains("длиннее 1000 байт")) << q.lastError().toStdString();
        }
        db.close();
    }
    ASSERT_TRUE(db.open(path, SqliteDatabase::ReadOnly));
    // A limit of 0 lifts the cap, so the 5000-byte picture is read again.
    db.setValueLimit(0);
    EXPECT_TRUE(db.exec("SELECT picture FROM t"));
}

// A passage of 200 MB is written and read back whole under the caps.
TEST(SqliteDatabase, AValueOfTwoHundredMegabytesIsWrittenAndRead) {
    QTemporaryDir dir;
    SqliteDatabase db;
    ASSERT_TRUE(db.open(dir.filePath("large.db"), SqliteDatabase::ReadWriteCreate));
    db.setTimeLimit(0);
    ASSERT_TRUE(db.exec("CREATE TABLE scenes (id INTEGER PRIMARY KEY, quality TEXT, data TEXT)"));
    // 200 << 20 = 209715200 UTF-16 units, all 'a' except a final Cyrillic letter, which takes two
    // bytes in UTF-8, so a truncated or badly converted tail would show.
    const qsizetype size = qsizetype(200) << 20;
    {
        QString text(size, u'a');
        text[size - 1] = u'я';
        SqliteStatement insert = db.prepare("INSERT INTO scenes (quality, data) VALUES (?1, ?2)");
        ASSERT_TRUE(insert.bindText(1, "5"));
        ASSERT_TRUE(insert.bindText(2, text));
        ASSERT_TRUE(insert.exec()) << insert.lastError().toStdString();
        // New bindings for the second row, then reset() so the statement that has already run can
        // run again.
        ASSERT_TRUE(insert.bindText(1, "3"));
        ASSERT_TRUE(insert.bindText(2, "короткий"));
        insert.reset();
        ASSERT_TRUE(insert.exec()) << insert.lastError().toStdString();
    }
    // Read by id, and sorted with the other rows as a search sorts them.
    for (const char *sql : {"SELECT data FROM scenes WHERE id = 1",
                            "SELECT id, data FROM scenes WHERE id <> -1 ORDER BY quality DESC"}) {
        SqliteStatement read = db.prepare(sql);
        ASSERT_TRUE(read.next()) << sql << ": " << read.lastError().toStdString();
        const QString back = read.text("data");
        EXPECT_EQ(back.size(), size) << sql;
        EXPECT_EQ(back.back(), u'я') << sql;
    }
}

TEST(SqliteDatabase, EveryFailureIsWordedInRussian) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ru.db");
    makeDatabase(path);
    const QString text = dir.filePath("text.db");
    writeBytes(text, QByteArray(4096, 'x'));

    // Each case triggers one failure and returns its reason.
    struct Case {
        const char *what;
        std::function<QString()> failure;
        QString expected;   // empty: any reason without Latin letters
    };
    SqliteDatabase db;
    ASSERT_TRUE(db.open(path, SqliteDatabase::ReadWrite));
    ASSERT_TRUE(db.exec("CREATE TABLE u (k INTEGER UNIQUE)"));
    ASSERT_TRUE(db.exec("INSERT INTO u VALUES (1)"));
    // Several cases share db; the constraint case inserts a duplicate into the UNIQUE column u.k.
    // Cases with an empty expectation accept any wording without Latin letters, while the others
    // must match exactly, with object names kept as written.
    const Case cases[] = {
        {"missing table", [&] { return db.prepare("SELECT * FROM missing").lastError(); },
         "нет такой таблицы: missing"},
        {"missing column", [&] { return db.prepare("SELECT absent FROM t").lastError(); },
         "нет такого столбца: absent"},
        {"column read by an unknown name",
         [&] {
             SqliteStatement q = db.prepare("SELECT section FROM t");
             q.next();
             q.text("subsection");
             return q.lastError();
         },
         "нет такого столбца: subsection"},
        {"syntax error", [&] { return db.prepare("SELEC 1").lastError(); }, {}},
        {"no statement", [&] { return db.prepare("  ;  ").lastError(); }, {}},
        {"two statements", [&] { return db.prepare("SELECT 1; SELECT 2").lastError(); }, {}},
        {"constraint", [&] { db.exec("INSERT INTO u VALUES (1)"); return db.lastError(); }, {}},
        {"script", [&] { db.execScript("INSERT INTO nowhere VALUES (2);"); return db.lastError(); },
         "нет такой таблицы: nowhere"},
        {"closed connection", [] { return SqliteDatabase().prepare("SELECT 1").lastError(); }, {}},
        {"closed connection's script",
         [] {
             SqliteDatabase closed;
             closed.execScript("SELECT 1");
             return closed.lastError();
         },
         {}},
        {"relative path",
         [] {
             SqliteDatabase other;
             other.open("база", SqliteDatabase::ReadOnly);
             return other.lastError();
         },
         {}},
        {"missing file",
         [&] {
             SqliteDatabase other;
             other.open(dir.filePath("missing.db"), SqliteDatabase::ReadOnly);
             return other.lastError();
         },
         {}},
        {"not a database",
         [&] {
             SqliteDatabase other;
             other.open(text, SqliteDatabase::ReadOnly);
             return other.lastError();
         },
         "Файл не является базой данных"},
        {"past the time limit",
         [&] {
             // 50 ms stops the endless recursion quickly, and the default is put back so db is
             // left as it was found.
             db.setTimeLimit(50);
             db.exec("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT max(n) FROM c");
             db.setTimeLimit(SqliteDatabase::kDefaultTimeLimitMs);
             return db.lastError();
         },
         {}},
    };
    for (const Case &c : cases) {
        const QString reason = c.failure();
        EXPECT_FALSE(reason.trimmed().isEmpty()) << c.what;
        if (c.expected.isEmpty()) EXPECT_FALSE(hasLatinLetter(reason)) << c.what << ": " << reason.toStdString();
        else EXPECT_EQ(reason.toStdString(), c.expected.toStdString()) << c.what;
    }
}

TEST(SqliteDatabase, AHeldLockIsToldByItsCodeAndInRussian) {
    QTemporaryDir dir;
    const QString path = dir.filePath("held.db");
    makeDatabase(path);
    SqliteDatabase holder;
    ASSERT_TRUE(holder.open(path, SqliteDatabase::ReadWrite));
    SqliteDatabase db;
    ASSERT_TRUE(db.open(path, SqliteDatabase::ReadWrite));
    // busy_timeout=0 makes db fail at once on the lock instead of waiting, unlike the open in
    // OpeningWaitsForALockHeldElsewhere.
    ASSERT_TRUE(db.exec("PRAGMA busy_timeout=0"));
    ASSERT_TRUE(holder.exec("BEGIN EXCLUSIVE"));

    SqliteStatement read = db.prepare("SELECT count(*) FROM t");
    EXPECT_FALSE(read.next());
    EXPECT_TRUE(read.failed());
    EXPECT_TRUE(read.lockedOut());
    EXPECT_FALSE(read.lastError().isEmpty());
    EXPECT_FALSE(hasLatinLetter(read.lastError())) << read.lastError().toStdString();

    EXPECT_FALSE(db.exec("INSERT INTO t (section) VALUES ('Сон')"));
    EXPECT_TRUE(db.lockedOut());
    // The statement and the connection word the lock failure the same way.
    EXPECT_EQ(db.lastError(), read.lastError());

    // Once the lock is gone, so is the state; another failure is no lock.
    ASSERT_TRUE(holder.exec("ROLLBACK"));
    read.reset();
    EXPECT_FALSE(read.lockedOut());
    EXPECT_TRUE(read.next());
    // lockedOut() is worked out again on each exec(), so an unrelated failure leaves it false.
    EXPECT_FALSE(db.exec("INSERT INTO missing VALUES (1)"));
    EXPECT_FALSE(db.lockedOut());
    EXPECT_TRUE(db.exec("INSERT INTO t (section) VALUES ('Сон')"));
    EXPECT_FALSE(db.lockedOut());
}
