/*
 * Wraps SQLite connections and statements with process-wide resource caps, a per-call time limit
 * and error texts for the user. SqliteDatabase::open applies the default heap and temporary-file
 * caps once, opens the file through the guard's VFS and reads the schema so that a file that is
 * not a database fails early; prepare turns SQL text into a SqliteStatement that carries the
 * connection's time limit. Every step runs under a TimeLimit whose progress handler interrupts
 * work past its deadline, and failureMessage maps failures to texts that name the cap that was
 * hit. Errors stay on the object that failed: the database for open, prepare and scripts, the
 * statement for stepping.
 */
#include "platform/sqlite_database.h"

#include "platform/error_texts.h"
#include "platform/sqlite_file_guard.h"

#include <QFile>

#include <sqlite3.h>

#include <mutex>
#include <utility>

#include <time.h>

namespace platform {

namespace {

// The Russian reason for the connection's last failure; SQLite's English
// message only picks the wording (the table or column it names).
QString messageOf(::sqlite3 *db) {
    // A null handle, as left by an open that could not even allocate one, is reported as out of
    // memory.
    if (!db) return sqliteErrorText(SQLITE_NOMEM);
    return sqliteFailureText(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

int codeOf(::sqlite3 *db) {
    return db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
}

bool isLockCode(int code) {
    // Extended codes keep the primary code in the low byte, so an extended busy code such as
    // SQLITE_BUSY_SNAPSHOT still counts as a lock.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// True when the text after a prepared statement holds another statement
// (whitespace, semicolons and comments alone do not count).
bool holdsAnotherStatement(::sqlite3 *db, const char *tail) {
    if (!tail || !*tail) return false;
    ::sqlite3_stmt *next = nullptr;
    // Preparing the tail is the test itself: a tail of only comments and whitespace prepares to a
    // null statement, while anything else gives a statement or an error, and both count as another
    // statement.
    const int rc = sqlite3_prepare_v2(db, tail, -1, &next, nullptr);
    const bool another = rc != SQLITE_OK || next != nullptr;
    sqlite3_finalize(next);
    return another;
}

// Applies the default caps once per process, before the first connection
// does any work. Memory accounting must be on for the heap cap to hold; it
// can only be switched on before SQLite is first used.
void applyDefaultLimitsOnce() {
    static std::once_flag once;
    // call_once makes concurrent first uses apply the defaults exactly once; a later
    // setProcessLimits then overrides the values set here.
    std::call_once(once, [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 1);
        sqlite3_initialize();
        sqlite3_hard_heap_limit64(SqliteDatabase::kDefaultHeapLimit);
        sqlite_guard::setTemporaryLimit(SqliteDatabase::kDefaultTemporaryLimit);
    });
}

// While alive, stops any work on the connection that runs past the time
// limit: SQLite asks the progress handler at the jumps of its virtual
// machine, and a true answer interrupts the statement. It asks at every
// jump, since a single row may be costly (a string of hundreds of
// megabytes); the clock it reads is the coarse one (a few milliseconds
// fine), which costs a few nanoseconds, so a plain query of many cheap rows
// hardly notices the checks.
class TimeLimit {
public:
    TimeLimit(::sqlite3 *db, int milliseconds) : db_(db) {
        if (!db_ || milliseconds <= 0) return;
        // Example: 500 ms puts the deadline 500,000,000 ns past the coarse clock's present
        // reading.
        deadline_ = coarseNowNs() + qint64(milliseconds) * 1000000;
        // A connection has one progress handler, so this replaces any earlier one, and the
        // destructor removes it outright rather than restoring the earlier one.
        sqlite3_progress_handler(db_, kInstructions, &TimeLimit::check, this);
        armed_ = true;
    }
    ~TimeLimit() {
        if (armed_) sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    }
    TimeLimit(const TimeLimit &) = delete;
    TimeLimit &operator=(const TimeLimit &) = delete;

    bool expired() const { return expired_; }

private:
    static constexpr int kInstructions = 1;
    static int check(void *self) {
        auto *limit = static_cast<TimeLimit *>(self);
        // Once expired, the flag stays set, so every later check interrupts too.
        if (coarseNowNs() > limit->deadline_) limit->expired_ = true;
        return limit->expired_ ? 1 : 0;
    }

    ::sqlite3 *db_;
    static qint64 coarseNowNs() {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    qint64 deadline_ = 0;
    bool armed_ = false;
    bool expired_ = false;
};

QString timeLimitMessage(int milliseconds) {
    return ownFailureText(OwnFailure::StatementTooLong) + QStringLiteral(" (дольше %1 мс).").arg(milliseconds);
}

QString megabytes(qint64 bytes) {
    // Whole mebibytes, rounded down: 1,572,864 bytes show as 1.
    return QString::number(bytes >> 20);
}

// Why a step failed, for the user: the caps with the file's name, anything
// else from the table of error texts. refusalsBefore: the cap's refusals before
// the work began.
// sqliteMessage: SQLite's message when it came with the failure, rather than
// from the connection.
QString failureMessage(::sqlite3 *db, int rc, quint64 refusalsBefore, bool *overLimit = nullptr,
                       const QString &sqliteMessage = QString()) {
    // overLimit starts true and is cleared only on the fall-through path, so each cap case returns
    // with it still true.
    if (overLimit) *overLimit = true;
    const char *file = sqlite3_db_filename(db, "main");
    const QString name = QString::fromUtf8(file ? file : "");
    switch (rc & 0xff) {
    case SQLITE_NOMEM:
        return QStringLiteral("Запрос к базе данных «%1» прерван: ему не хватило памяти, отведённой SQLite "
                              "(не больше %2 МБ).").arg(name, megabytes(sqlite3_hard_heap_limit64(-1)));
    case SQLITE_FULL:
        // SQLITE_FULL is blamed on the temporary cap only when the guard's refusal count moved
        // during this work; a disk that is really full falls through to the general text.
        if (sqlite_guard::temporaryRefusals() != refusalsBefore)
            return QStringLiteral("Запрос к базе данных «%1» прерван: его временные файлы превысили "
                                  "%2 МБ.").arg(name, megabytes(sqlite_guard::temporaryLimit()));
        break;
    case SQLITE_TOOBIG:
        return QStringLiteral("Запрос к базе данных «%1» прерван: значение в нём длиннее %2 байт.")
            .arg(name, QString::number(sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1)));
    }
    if (overLimit) *overLimit = false;
    return sqliteFailureText(rc, sqliteMessage.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(db)) : sqliteMessage);
}

}  // namespace

// ---------------------------------------------------------------- database

SqliteDatabase::~SqliteDatabase() {
    close();
}

// The moved-from object keeps no handle, so its destructor's close does nothing.
SqliteDatabase::SqliteDatabase(SqliteDatabase &&other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      path_(std::move(other.path_)),
      error_(std::move(other.error_)),
      errorCode_(other.errorCode_),
      timeLimitMs_(other.timeLimitMs_),
      valueLimit_(other.valueLimit_),
      timedOut_(other.timedOut_) {}

SqliteDatabase &SqliteDatabase::operator=(SqliteDatabase &&other) noexcept {
    if (this != &other) {
        // The current connection is closed before the other's handle is taken over.
        close();
        db_ = std::exchange(other.db_, nullptr);
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
        errorCode_ = other.errorCode_;
        timeLimitMs_ = other.timeLimitMs_;
        valueLimit_ = other.valueLimit_;
        timedOut_ = other.timedOut_;
    }
    return *this;
}

void SqliteDatabase::setProcessLimits(qint64 heapBytes, qint64 temporaryBytes) {
    applyDefaultLimitsOnce();
    // The heap cap is process-wide, so this changes it for every connection, already open or not.
    sqlite3_hard_heap_limit64(heapBytes);
    sqlite_guard::setTemporaryLimit(temporaryBytes);
}

qint64 SqliteDatabase::heapLimit() {
    applyDefaultLimitsOnce();
    // Passing -1 only reads the current cap.
    return sqlite3_hard_heap_limit64(-1);
}

qint64 SqliteDatabase::temporaryLimit() {
    applyDefaultLimitsOnce();
    return sqlite_guard::temporaryLimit();
}

qint64 SqliteDatabase::temporaryBytesInUse() {
    return sqlite_guard::temporaryBytesInUse();
}

bool SqliteDatabase::open(const QString &absolutePath, OpenMode mode, int busyTimeoutMs) {
    // Reopening closes any earlier connection and clears the error and timeout flags, so a failed
    // open leaves the object closed with only the new error.
    close();
    applyDefaultLimitsOnce();
    path_ = absolutePath;
    setError(QString());
    timedOut_ = false;
    // An absolute path starts with "/", so it can never be taken for a
    // "file:" URI, whatever the library was built with.
    if (!absolutePath.startsWith(u'/') || absolutePath.contains(QChar(u'\0'))) {
        setError(ownFailureText(OwnFailure::NotAbsolutePath) + QStringLiteral(": ") + absolutePath);
        return false;
    }
    int flags = 0;
    switch (mode) {
    case ReadOnly: flags = SQLITE_OPEN_READONLY; break;
    case ReadWrite: flags = SQLITE_OPEN_READWRITE; break;
    case ReadWriteCreate: flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    const QByteArray name = QFile::encodeName(absolutePath);
    ::sqlite3 *db = nullptr;
    if (sqlite3_open_v2(name.constData(), &db, flags, sqlite_guard::vfsName()) != SQLITE_OK) {
        setError(messageOf(db), codeOf(db));
        // sqlite3_open_v2 may hand back a handle even when it fails; it is closed here, and
        // closing a null handle does nothing.
        sqlite3_close_v2(db);
        return false;
    }
    // A value cap set before open is applied to each new connection.
    if (valueLimit_ > 0) sqlite3_limit(db, SQLITE_LIMIT_LENGTH, valueLimit_);
    // Reading the schema below takes a shared lock like any statement does,
    // so it waits for a lock held elsewhere just as long.
    sqlite3_busy_timeout(db, busyTimeoutMs);
    // SQLite reads the file lazily; reading the schema now makes a file that
    // is not a database fail here.
    ::sqlite3_stmt *probe = nullptr;
    int rc = SQLITE_OK;
    {
        TimeLimit limit(db, timeLimitMs_);
        rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(probe);
        // The flag is read while the TimeLimit still exists, before its destructor removes the
        // handler.
        timedOut_ = limit.expired();
    }
    if (rc != SQLITE_ROW) {
        // A timeout is reported with the own text and SQLITE_INTERRUPT rather than SQLite's
        // interrupt message.
        if (timedOut_) setError(timeLimitMessage(timeLimitMs_), SQLITE_INTERRUPT);
        else setError(messageOf(db), codeOf(db));
        sqlite3_finalize(probe);
        sqlite3_close_v2(db);
        return false;
    }
    sqlite3_finalize(probe);
    db_ = db;
    return true;
}

void SqliteDatabase::setBusyTimeout(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

void SqliteDatabase::setValueLimit(int bytes) {
    // Zero or a negative value clears the cap.
    valueLimit_ = bytes > 0 ? bytes : 0;
    // A negative value only reads the limit; SQLite's compiled cap is what
    // setting a value above it leaves.
    if (db_) sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, valueLimit_ > 0 ? valueLimit_ : 0x7fffffff);
}

void SqliteDatabase::close() {
    if (db_) {
        // Statements still alive keep the handle until they are finalized.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

QString SqliteDatabase::lastError() const {
    return error_;
}

bool SqliteDatabase::lockedOut() const {
    return isLockCode(errorCode_);
}

void SqliteDatabase::setError(const QString &message, int code) const {
    // Called from const methods too, so the error fields can change on a const object.
    error_ = message;
    errorCode_ = code;
}

SqliteStatement SqliteDatabase::prepare(const QString &sql) {
    if (!db_) {
        setError(ownFailureText(OwnFailure::DatabaseNotOpen), SQLITE_MISUSE);
        // A failed prepare still returns a statement, one without a handle but carrying the error,
        // so the caller can ask it why and any next() on it fails.
        return SqliteStatement(nullptr, error_, errorCode_);
    }
    const QByteArray text = sql.toUtf8();
    ::sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt, &tail) != SQLITE_OK) {
        setError(messageOf(db_), codeOf(db_));
        return SqliteStatement(nullptr, error_, errorCode_);
    }
    // Empty or comment-only SQL prepares successfully to a null statement, which is refused here.
    if (!stmt) {
        setError(ownFailureText(OwnFailure::NoStatement), SQLITE_MISUSE);
        return SqliteStatement(nullptr, error_, errorCode_);
    }
    // Text that holds a second statement is refused, instead of running the first and dropping the
    // rest.
    if (holdsAnotherStatement(db_, tail)) {
        sqlite3_finalize(stmt);
        setError(ownFailureText(OwnFailure::SeveralStatements), SQLITE_MISUSE);
        return SqliteStatement(nullptr, error_, errorCode_);
    }
    setError(QString());
    // The statement takes the connection's time limit as it is now; later changes to the limit do
    // not reach it.
    return SqliteStatement(stmt, QString(), 0, timeLimitMs_);
}

bool SqliteDatabase::exec(const QString &sql) {
    timedOut_ = false;
    SqliteStatement statement = prepare(sql);
    // A statement that never prepared fails in exec as well, so its error ends up here either way.
    if (statement.exec()) return true;
    timedOut_ = statement.timedOut();
    // Errors from stepping live on the statement, so they are copied back onto the database.
    setError(statement.lastError(), statement.errorCode_);
    return false;
}

bool SqliteDatabase::execScript(const QString &sql) {
    if (!db_) {
        setError(ownFailureText(OwnFailure::DatabaseNotOpen), SQLITE_MISUSE);
        return false;
    }
    timedOut_ = false;
    char *message = nullptr;
    int rc = SQLITE_OK;
    // The refusal count is taken before the script runs, so failureMessage can tell the temporary
    // cap from a full disk.
    const quint64 refusals = sqlite_guard::temporaryRefusals();
    {
        TimeLimit limit(db_, timeLimitMs_);
        // sqlite3_exec runs every statement in the text in turn and stops at the first error;
        // unlike prepare, several statements are allowed here.
        rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message);
        timedOut_ = limit.expired();
    }
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(db_);
        if (timedOut_) setError(timeLimitMessage(timeLimitMs_), SQLITE_INTERRUPT);
        else setError(failureMessage(db_, code, refusals, nullptr, QString::fromUtf8(message)), code);
        sqlite3_free(message);
        return false;
    }
    setError(QString());
    return true;
}

qint64 SqliteDatabase::lastInsertRowId() const {
    // Gives 0 while no connection is open, as changes() does.
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

int SqliteDatabase::changes() const {
    return db_ ? sqlite3_changes(db_) : 0;
}

// --------------------------------------------------------------- statement

SqliteStatement::SqliteStatement(::sqlite3_stmt *stmt, const QString &error, int errorCode, int timeLimitMs)
    : stmt_(stmt), error_(error), errorCode_(errorCode), timeLimitMs_(timeLimitMs) {}

SqliteStatement::~SqliteStatement() {
    // sqlite3_finalize does nothing for a null statement, so a moved-from or never-prepared
    // statement needs no check.
    sqlite3_finalize(stmt_);
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)),
      error_(std::move(other.error_)),
      errorCode_(std::exchange(other.errorCode_, 0)),
      failed_(std::exchange(other.failed_, false)),
      hasRow_(std::exchange(other.hasRow_, false)),
      timedOut_(std::exchange(other.timedOut_, false)),
      overLimit_(std::exchange(other.overLimit_, false)),
      timeLimitMs_(other.timeLimitMs_) {}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        error_ = std::move(other.error_);
        errorCode_ = std::exchange(other.errorCode_, 0);
        failed_ = std::exchange(other.failed_, false);
        hasRow_ = std::exchange(other.hasRow_, false);
        timedOut_ = std::exchange(other.timedOut_, false);
        overLimit_ = std::exchange(other.overLimit_, false);
        timeLimitMs_ = other.timeLimitMs_;
    }
    return *this;
}

void SqliteStatement::fail(const QString &message, int code) {
    failed_ = true;
    error_ = message;
    errorCode_ = code;
}

bool SqliteStatement::lockedOut() const {
    return isLockCode(errorCode_);
}

bool SqliteStatement::bindText(int index, const QString &value) {
    if (!stmt_) return false;
    const QByteArray bytes = value.toUtf8();  // never null, so "" stays text
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the QByteArray ends
    // with this call.
    return sqlite3_bind_text64(stmt_, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

bool SqliteStatement::bindText(const QString &name, const QString &value) {
    if (!stmt_) return false;
    // The name must include its prefix character, for example ":id"; an unknown name gives index 0
    // and so false.
    const int index = sqlite3_bind_parameter_index(stmt_, name.toUtf8().constData());
    return index > 0 && bindText(index, value);
}

bool SqliteStatement::bindInteger(int index, qint64 value) {
    return stmt_ && sqlite3_bind_int64(stmt_, index, value) == SQLITE_OK;
}

bool SqliteStatement::bindInteger(const QString &name, qint64 value) {
    if (!stmt_) return false;
    const int index = sqlite3_bind_parameter_index(stmt_, name.toUtf8().constData());
    return index > 0 && bindInteger(index, value);
}

bool SqliteStatement::bindNull(int index) {
    return stmt_ && sqlite3_bind_null(stmt_, index) == SQLITE_OK;
}

void SqliteStatement::clearBindings() {
    if (stmt_) sqlite3_clear_bindings(stmt_);
}

bool SqliteStatement::next() {
    hasRow_ = false;
    if (!stmt_) {
        failed_ = true;
        return false;
    }
    // A failed statement stays failed until reset(), so a loop over next() ends at the first
    // error.
    if (failed_) return false;
    int rc = SQLITE_OK;
    const quint64 refusals = sqlite_guard::temporaryRefusals();
    {
        TimeLimit limit(sqlite3_db_handle(stmt_), timeLimitMs_);
        rc = sqlite3_step(stmt_);
        // A step that still ended with a row or with done does not count as timed out, even if the
        // deadline passed during it.
        timedOut_ = limit.expired() && rc != SQLITE_ROW && rc != SQLITE_DONE;
    }
    if (rc == SQLITE_ROW) {
        hasRow_ = true;
        return true;
    }
    if (timedOut_) fail(timeLimitMessage(timeLimitMs_), SQLITE_INTERRUPT);
    else if (rc != SQLITE_DONE) fail(failureMessage(sqlite3_db_handle(stmt_), rc, refusals, &overLimit_), rc);
    // Resetting after done or a failure lets the statement run again from the start; its bindings
    // stay as they were.
    sqlite3_reset(stmt_);
    return false;
}

bool SqliteStatement::exec() {
    // Steps through every row and discards them, for statements run only for their effect.
    while (next()) {
    }
    return !failed_;
}

void SqliteStatement::reset() {
    hasRow_ = false;
    // A statement without a handle keeps its error through reset.
    if (stmt_) {
        sqlite3_reset(stmt_);
        failed_ = false;
        timedOut_ = false;
        overLimit_ = false;
        error_.clear();
        errorCode_ = 0;
    }
}

int SqliteStatement::columnCount() const {
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

QString SqliteStatement::columnName(int index) const {
    if (index < 0 || index >= columnCount()) return QString();
    return QString::fromUtf8(sqlite3_column_name(stmt_, index));
}

int SqliteStatement::columnIndex(const QString &name) const {
    const int count = columnCount();
    for (int i = 0; i < count; ++i)
        if (columnName(i) == name) return i;
    // An exact match wins; a case-insensitive one is taken only when there is none, so columns
    // "Name" and "name" can be told apart.
    for (int i = 0; i < count; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int SqliteStatement::requireColumn(const QString &name) {
    const int index = columnIndex(name);
    // A missing column marks the statement failed, so the next call to next() returns false; the
    // accessor then gets -1 and gives its empty value.
    if (index < 0) fail(noSuchColumnText(name), SQLITE_ERROR);
    return index;
}

QString SqliteStatement::textAt(int index) const {
    // Outside a current row or the column range the result is a null QString; integerAt gives 0
    // and isNullAt gives true in the same cases.
    if (!hasRow_ || index < 0 || index >= columnCount()) return QString();
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, index));
    if (!bytes) return QString();
    // The byte count is read after sqlite3_column_text, because that call may convert the value
    // and change its length.
    return QString::fromUtf8(bytes, sqlite3_column_bytes(stmt_, index));
}

QString SqliteStatement::text(const QString &column) {
    return textAt(requireColumn(column));
}

qint64 SqliteStatement::integerAt(int index) const {
    if (!hasRow_ || index < 0 || index >= columnCount()) return 0;
    return sqlite3_column_int64(stmt_, index);
}

qint64 SqliteStatement::integer(const QString &column) {
    return integerAt(requireColumn(column));
}

bool SqliteStatement::isNullAt(int index) const {
    if (!hasRow_ || index < 0 || index >= columnCount()) return true;
    return sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

bool SqliteStatement::isNull(const QString &column) {
    return isNullAt(requireColumn(column));
}

}  // namespace platform
