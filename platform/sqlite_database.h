#pragma once
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStatement;

// A connection to one SQLite database file, over the SQLite C library.
//
// - Files are opened by absolute path only, never as URIs, so a name such as
//   "file:x?mode=rwc" is never interpreted; a relative or empty path fails.
// - ReadOnly and ReadWrite never create a file: opening a missing file fails
//   and leaves nothing behind. Only ReadWriteCreate creates one.
// - Opening reads the schema at once, so a file that exists but is not a
//   database (a text file, a zip) fails to open instead of failing later at
//   the first statement. A file of 0 bytes is an empty database.
// - A file locked by another program (an open exclusive transaction) is
//   waited for up to kBusyTimeoutMs, at open() as at every statement (open()
//   may be told a shorter wait).
// - Only regular files are used (a symlink to one is fine): a FIFO, a device
//   or a folder under the database's name or its journal's fails to open at
//   once instead of blocking (see sqlite_file_guard.h).
// - Values never enter SQL text: prepare a statement with "?1", "?2" (or
//   ":name") and bind the values to it.
//
//     platform::SqliteDatabase db;
//     if (!db.open(path, platform::SqliteDatabase::ReadOnly)) { /* db.lastError() */ }
//     platform::SqliteStatement q = db.prepare(
//         "SELECT subsection FROM structure WHERE section = ?1 ORDER BY subsection");
//     q.bindText(1, label);              // "О'Нил" needs no quoting
//     while (q.next()) list << q.text("subsection");
//     if (q.failed()) { /* q.lastError() */ }
//
// Every statement has a time limit (kDefaultTimeLimitMs unless set): a step of
// a statement, a script or the check at open that runs longer is stopped, the
// call fails and timedOut() tells so. A database whose view never ends (an
// endless recursive query) thus costs a few seconds, never a hung program.
//
// SQLite's own memory and its temporary files (sort runs, materialised
// views) have caps shared by every connection of the process
// (kDefaultHeapLimit, kDefaultTemporaryLimit): a statement that needs more
// fails instead of taking gigabytes, and lastError() says in Russian which
// file and which cap. Every other reason lastError() gives is Russian too,
// from the suite's table of error texts (platform/error_texts.h): SQLite's own
// English messages never reach the user. Together with the time limit this bounds what any
// statement may cost, however a database's views are written; a single value
// of 200 MB still fits, also when a search sorts it. A connection that reads only short
// values may set a lower cap on the length of one value (setValueLimit()).
//
// The connection is closed by close() or the destructor. A statement may
// outlive its connection object: the database is released when the last
// statement made on it is destroyed. Neither class is safe to share between
// threads.
class SqliteDatabase {
public:
    enum OpenMode { ReadOnly, ReadWrite, ReadWriteCreate };
    static constexpr int kDefaultTimeLimitMs = 5000;
    // How long opening and every statement wait for a lock that another
    // connection or program holds before failing (then lockedOut() is true).
    static constexpr int kBusyTimeoutMs = 5000;
    // The largest statement the suite must run is a search sorted by quality
    // over a collection holding a passage of 200 MB: SQLite holds the row in
    // the sort and copies of it, about 1.1 GB at the peak. A program that
    // only reads short values sets lower caps (setProcessLimits()).
    static constexpr qint64 kDefaultHeapLimit = qint64(1280) << 20;
    static constexpr qint64 kDefaultTemporaryLimit = qint64(512) << 20;

    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase &&other) noexcept;
    SqliteDatabase &operator=(SqliteDatabase &&other) noexcept;
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    // Closes any open connection first. False (with lastError() set) when the
    // path is not absolute, the file is missing (unless ReadWriteCreate),
    // cannot be opened, or is not a database. Reading the schema waits up to
    // busyTimeoutMs for a lock held elsewhere (then lockedOut() is true), and
    // the connection keeps that wait until setBusyTimeout(); a caller that
    // polls, so that it can stop when asked, passes a short one.
    bool open(const QString &absolutePath, OpenMode mode, int busyTimeoutMs = kBusyTimeoutMs);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // The path given to the last open(), also when that open failed.
    QString path() const { return path_; }
    QString lastError() const;

    // A prepared statement of exactly one SQL statement. When preparing fails
    // (closed connection, syntax error, unknown table) the result is not
    // valid(), its lastError() tells why, and every step on it fails.
    SqliteStatement prepare(const QString &sql);

    // Prepares and runs one statement that takes no parameters, discarding any
    // rows. True when it ran to the end.
    bool exec(const QString &sql);

    // Runs every statement of a trusted script of fixed text (such as a schema
    // shipped with the program) in order; stops at the first failure. Never
    // build a script from outside values: bind them to a statement instead.
    bool execScript(const QString &sql);

    // The rowid of the last successful INSERT, and the number of rows the last
    // INSERT, UPDATE or DELETE changed.
    qint64 lastInsertRowId() const;
    int changes() const;

    // How long one step of a statement (or a whole script, or the check at
    // open) may run; statements prepared afterwards use the new limit. 0 or
    // less: no limit, for work known to be long (compacting a large file).
    void setTimeLimit(int milliseconds) { timeLimitMs_ = milliseconds; }
    int timeLimit() const { return timeLimitMs_; }
    // The longest string or blob, in bytes, that a statement on this
    // connection may make or read; 0 (the default) leaves SQLite's own cap
    // of a billion bytes. Applies at once and to later opens.
    void setValueLimit(int bytes);
    int valueLimit() const { return valueLimit_; }
    // How long a statement waits for a lock held by another connection before
    // it fails; open() sets kBusyTimeoutMs unless told otherwise. A caller
    // that polls for a lock sets a short wait and puts kBusyTimeoutMs back.
    void setBusyTimeout(int milliseconds);

    // True when the last open(), exec() or execScript() failed because it ran
    // past the time limit.
    bool timedOut() const { return timedOut_; }
    // True when the last open(), prepare(), exec() or execScript() failed
    // because another connection or program holds the lock it needed
    // (SQLITE_BUSY or SQLITE_LOCKED).
    bool lockedOut() const;

    // The caps on SQLite's memory and on the temporary files of the whole
    // process, in bytes. They apply from the first open() on, and to every
    // connection at once.
    static void setProcessLimits(qint64 heapBytes, qint64 temporaryBytes);
    static qint64 heapLimit();
    static qint64 temporaryLimit();
    // Bytes the temporary files of the process hold now.
    static qint64 temporaryBytesInUse();

private:
    void setError(const QString &message, int code = 0) const;

    ::sqlite3 *db_ = nullptr;
    QString path_;
    mutable QString error_;
    mutable int errorCode_ = 0;   // SQLite's result code of the last failure
    int timeLimitMs_ = kDefaultTimeLimitMs;
    int valueLimit_ = 0;
    bool timedOut_ = false;
};

// One prepared statement. Rows are walked with next(); values are read by
// column name (or by 0-based index with the *At functions) from the current row. Parameters are numbered
// from 1 as in SQL ("?1" is 1). Text goes in and out as UTF-8; NULL reads as
// "" and 0.
class SqliteStatement {
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool valid() const { return stmt_ != nullptr; }

    // Binding. An empty QString binds empty text, never NULL. False when the
    // statement is not valid or has no such parameter.
    bool bindText(int index, const QString &value);
    bool bindText(const QString &name, const QString &value);
    bool bindInteger(int index, qint64 value);
    bool bindInteger(const QString &name, qint64 value);
    bool bindNull(int index);
    void clearBindings();

    // Steps to the next row: true while a row is there, false at the end or
    // on an error (then failed() is true). After the end, or after reset(),
    // the next call runs the statement again with the same bindings.
    bool next();
    // Runs the statement to its end, discarding rows. True on success.
    bool exec();
    void reset();

    // True after a step failed or a value was asked for by an unknown column
    // name; lastError() tells why. reset() clears it.
    bool failed() const { return failed_; }
    // True when the last step failed because it ran past the connection's
    // time limit. reset() clears it.
    bool timedOut() const { return timedOut_; }
    // True when the last step failed on a cap: SQLite's memory, the
    // temporary files or the length of a value. reset() clears it.
    bool overLimit() const { return overLimit_; }
    // True when preparing or the last step failed because another connection
    // or program holds the lock it needed. reset() clears it.
    bool lockedOut() const;
    QString lastError() const { return error_; }

    int columnCount() const;
    QString columnName(int index) const;
    // The index of a result column by name (exact, then ignoring ASCII case),
    // or -1.
    int columnIndex(const QString &name) const;

    // Values of the current row. An unknown name reads as "" / 0 and marks the
    // statement failed.
    QString textAt(int index) const;
    QString text(const QString &column);
    qint64 integerAt(int index) const;
    qint64 integer(const QString &column);
    bool isNullAt(int index) const;
    bool isNull(const QString &column);

private:
    friend class SqliteDatabase;
    SqliteStatement(::sqlite3_stmt *stmt, const QString &error, int errorCode, int timeLimitMs = 0);
    int requireColumn(const QString &name);
    void fail(const QString &message, int code);

    ::sqlite3_stmt *stmt_ = nullptr;
    QString error_;
    int errorCode_ = 0;   // SQLite's result code of the failure, 0 when none
    bool failed_ = false;
    bool hasRow_ = false;
    bool timedOut_ = false;
    bool overLimit_ = false;
    int timeLimitMs_ = 0;
};

}  // namespace platform
