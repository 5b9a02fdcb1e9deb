#pragma once
#include <QString>
#include <QStringList>

#include "platform/sqlite_database.h"

namespace wyndlass {

// How one read of headings ended. NotStarted: there is nothing to read (a
// closed connection, no table "structure", or one without the columns
// "section" and "subsection"). Unreadable: "structure" is there but cannot be
// read at all (circularly defined views, a view of a missing table).
// OverLimit: a value longer than kValueLimit, or SQLite's caps on memory and
// temporary files, stopped the read; error says which, naming the file.
// BrokeOff: reading the rows failed part way; the rows before the failure are
// kept. TimedOut: the database took longer than the time limit to give the
// next row (a view that never ends, say); the rows before it are kept.
enum class ReadOutcome { Complete, NotStarted, Unreadable, BrokeOff, TimedOut, OverLimit };

struct HeadingRows {
    QStringList values;
    ReadOutcome outcome = ReadOutcome::Complete;
    QString error;  // for the user, when the outcome is OverLimit
};

// The headings of character descriptions in Structure.db: table "structure"
// with the text columns "section" and "subsection" (other columns are not
// read). The file is opened read-only and never created. Ordering is SQLite's
// default, by code point and case-sensitive: "Ёж" comes before "Азы", and
// "Тело" and "тело" are two sections. Every call queries the file anew, so a
// change made by another program shows at the next call.
class HeadingStore {
public:
    // The longest section or subsection read, in bytes: a heading is a few
    // words, so a longer value (a view building huge strings) stops the read
    // at once instead of costing seconds and hundreds of megabytes a row.
    static constexpr int kValueLimit = 1 << 20;
    // The caps on SQLite's memory and temporary files that Wyndlass sets for
    // its process.
    static constexpr qint64 kProcessHeapLimit = qint64(256) << 20;
    static constexpr qint64 kProcessTemporaryLimit = qint64(256) << 20;

    // folder + "/Structure.db".
    static QString databasePath(const QString &folder);

    // False when the file is missing, cannot be opened or is not a database.
    bool open(const QString &path);
    bool isOpen() const { return db_.isOpen(); }
    QString lastError() const { return db_.lastError(); }

    // The distinct sections, in ascending order.
    HeadingRows sections();
    // The subsections of the rows whose section equals the label, in
    // ascending order, a value as often as its rows hold it. The label is a
    // bound value, so "О'Нил" is looked up like any other.
    HeadingRows subsections(const QString &section);

private:
    HeadingRows readColumn(platform::SqliteStatement &query, const QString &column);
    // Why a statement on "structure" could not be prepared: NotStarted when
    // the table or its columns are missing, Unreadable otherwise.
    ReadOutcome whyNotPrepared();

    platform::SqliteDatabase db_;
};

}  // namespace wyndlass
