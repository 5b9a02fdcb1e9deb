#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "platform/sqlite_database.h"

namespace dalvenne {

// How a passage is classified when it is added: the texts of the marking
// tab's seven fields, stored exactly as given ("" stays empty text).
struct Classification {
    QString theme;
    QString section;
    QString subsection;
    QString type;
    QString quality;
    QString authors;
    QString title;
};

// The choices of a search. An unset criterion adds no condition; a set one,
// even "", must equal the column.
struct SearchCriteria {
    std::optional<QString> theme;
    std::optional<QString> section;
    std::optional<QString> subsection;
    std::optional<QString> type;
    std::optional<QString> authors;
    std::optional<QString> title;
};

// One row of a search, every column read as text (numbers in decimal, NULL
// as "").
struct FoundPassage {
    QString id;
    QString dt;
    QString theme;
    QString section;
    QString subsection;
    QString type;
    QString quality;
    QString authors;
    QString title;
    QString text;
    QString symbols;
    QString words;
    QString lines;
};

}  // namespace dalvenne

// A row of QStrings moves in memory as its bytes.
Q_DECLARE_TYPEINFO(dalvenne::FoundPassage, Q_RELOCATABLE_TYPE);

namespace dalvenne {

// The values of one list query. When the query fails, ok is false and values
// keeps what was read before the failure.
struct ValueList {
    QStringList values;
    bool ok = true;
    QString error;
};

// The four lists of the search tab that need no choice.
enum class ListColumn { Themes, Types, Authors, Titles };

struct ImportResult {
    enum Status {
        Imported,           // count rows were added
        SourceUnavailable,  // the source file is missing, unreadable or not a database
        NotATable,          // the source's "scenes" is a view or a virtual table; nothing was read
        ComputedColumns,    // the source's "scenes" has generated or hidden columns; nothing was read
        OversizedDefaults,  // the defaults of the source's columns stand for far more text than the
                            // file holds; nothing was read
        Cancelled,          // stopped on request; the collection is unchanged
        Failed              // reading or inserting failed; the collection is unchanged
    };
    Status status = Imported;
    qint64 count = 0;
    QString error;          // the reason for Failed and SourceUnavailable, in Russian
};

// Progress of long work: done units of total; total is -1 while unknown.
using ProgressCallback = std::function<void(qint64 done, qint64 total)>;

// The collection: one SQLite file with the table "scenes" (see
// collection_schema.h), reached through one connection that stays open until
// another file is chosen. Every value enters a statement as a bound
// parameter; every statement is finalised as soon as its rows are read, so
// VACUUM and reopening always find the connection idle.
//
//   dalvenne::CollectionStore store;
//   if (!store.open(databasePath)) showMessage(...);     // never creates a file
//   store.addPassage({"Бой", "", "", "Описание", "5 - образцовый", "Толстой Л. Н.",
//                     "Война и мир"}, selectedText, "2024-05-01 12:00:00");
//   SearchCriteria c; c.theme = "Бой";
//   if (auto rows = store.search(c)) ...                  // best quality first
//
// Another program may hold the file locked. The commands that may wait
// (opening, searches, list refreshes, adding, deleting, importing, compacting) wait up
// to kLockWaitMs for the lock in short steps and stop as soon as
// requestCancel() is called; a command that ends because of it fails and
// cancelled() tells so. The refreshes made while the user moves between
// fields (sections, subsections, one passage's text) try once, waiting a
// tenth of a second at most, and then fail.
//
// Not safe to share between threads; one thread at a time may use it, and
// only requestCancel() may be called from another thread meanwhile.
class CollectionStore {
public:
    static constexpr int kLockWaitMs = 5000;
    static constexpr int kBriefLockWaitMs = 0;

    // Closes the connection and opens the file anew: an existing SQLite file
    // only, by its absolute path (a relative path is taken from the current
    // folder; a "file:" name is a file name, never a URI). False, with the
    // connection closed, when the file is missing or not a database, or when
    // another program held it locked for as long as a command waits (or until
    // a cancel).
    bool open(const QString &path);
    // Opens the file unless the connection is open already.
    bool ensureOpen(const QString &path);
    void close() {
        db_.close();
        openError_.clear();
    }
    bool isOpen() const { return db_.isOpen(); }
    QString lastError() const { return error_; }
    // Why the connection is closed: the reason the last open() failed, in
    // Russian; empty while it is open or after close().
    QString openError() const { return openError_; }
    // True when the last command failed because another connection or
    // program held the lock it needed, for as long as it could wait.
    bool lockedOut() const { return lockedOut_; }

    // Asks the command running on another thread to stop at its next step;
    // clearCancel() before starting a command forgets an old request.
    void requestCancel() { *cancel_ = true; }
    void clearCancel() { *cancel_ = false; }
    // True when the last command stopped because of requestCancel().
    bool cancelled() const { return cancelled_; }

    // The distinct values of one column, ascending by the database's plain
    // (code point) order, "" first.
    ValueList values(ListColumn column);
    // The distinct sections of a theme, and the distinct subsections of a
    // theme and section, in the same order.
    ValueList sections(const QString &theme);
    ValueList subsections(const QString &theme, const QString &section);

    // Inserts one passage with the given time text; the counts are computed
    // from text. False when the insert failed (lastError()).
    bool addPassage(const Classification &fields, const QString &text, const QString &dt);

    // Every passage whose id is not -1 and whose columns equal the set
    // criteria, best quality first (quality compared as text). The passage
    // text is cut to textLimit UTF-16 units when textLimit >= 0. Nothing when
    // the query failed.
    std::optional<QList<FoundPassage>> search(const SearchCriteria &criteria, int textLimit = -1);

    // The whole text of one passage; nothing when there is no such row or the
    // query failed.
    std::optional<QString> passageText(qint64 id);

    // Deletes one passage. True when the statement ran (also when no row had
    // that id).
    bool deletePassage(qint64 id);
    // Deletes the passages one by one inside one transaction. The first
    // failure (or a cancel) stops the batch and rolls it back, so either
    // every passage is deleted or none is; false then, with lastError().
    bool deletePassages(const QList<qint64> &ids, const ProgressCallback &progress = {});

    // Deletes every passage.
    bool deleteAll();

    // Rebuilds the file with pages of 16384 bytes and no free pages; ids are
    // kept. The file is unchanged when it fails.
    bool compact();

    // Adds every passage of another collection file in one transaction,
    // each with a new id, its own dt and texts, and counts computed anew from
    // its text. The source is opened read-only (must exist, must be a
    // database) and its "scenes" must be a plain table: a view, a virtual
    // table or a table with generated or hidden columns is refused before a
    // row is read, since each row of those is computed as it is read and a
    // file of a few kilobytes can give gigabytes ("data TEXT GENERATED ALWAYS
    // AS (printf('%.*c', 100000000, 'x'))"). Rows are read and inserted one at a
    // time, so memory holds one passage whatever the source's size. On any
    // failure or a cancel the transaction is rolled back and the collection
    // is as it was. The source may be the collection file itself (its
    // passages as they were before the import are doubled).
    ImportResult importFrom(const QString &sourcePath, const ProgressCallback &progress = {});

    // The file name open() would give SQLite for a path.
    static QString absolutePathOf(const QString &path);

private:
    // Runs step until it succeeds or fails for another reason than another
    // connection's lock; a lock is waited for up to waitMs in short steps,
    // stopping early when a cancel is requested. step sets error_ on failure.
    bool retryWhileLocked(int waitMs, const std::function<bool()> &step);
    bool cancelRequested() const { return *cancel_; }
    bool beginWriting();
    bool commitOrRollBack();
    bool insertPassage(platform::SqliteStatement &insert, const Classification &fields,
                       const QString &text, const QString &dt);
    ValueList readValues(platform::SqliteStatement &query);
    // Each sets error_ (and lockedOut_ from the failed connection or
    // statement) and returns false.
    bool fail(const QString &message);
    bool fail(const platform::SqliteDatabase &db);
    bool fail(const platform::SqliteStatement &statement);

    platform::SqliteDatabase db_;
    QString error_;
    QString openError_;
    bool lockedOut_ = false;
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
    bool cancelled_ = false;
};

}  // namespace dalvenne
