/*
 * Reads headings from Structure.db. sections() and subsections() prepare a fresh statement on each
 * call and pass it to readColumn(), which collects one text column and turns the statement's state
 * into a ReadOutcome. When preparing fails, whyNotPrepared() lists the columns of "structure" to
 * tell a missing table or column (NotStarted) from a table that exists but cannot be read
 * (Unreadable).
 */
#include "profile_browser/heading_store.h"

#include "platform/paths.h"

namespace wyndlass {

QString HeadingStore::databasePath(const QString &folder) {
    return platform::joinPath(folder, QStringLiteral("Structure.db"));
}

bool HeadingStore::open(const QString &path) {
    db_.setValueLimit(kValueLimit);
    return db_.open(path, platform::SqliteDatabase::ReadOnly);
}

HeadingRows HeadingStore::sections() {
    platform::SqliteStatement query =
        db_.prepare(QStringLiteral("SELECT section FROM structure GROUP BY section ORDER BY section"));
    return readColumn(query, QStringLiteral("section"));
}

HeadingRows HeadingStore::subsections(const QString &section) {
    platform::SqliteStatement query = db_.prepare(QStringLiteral(
        "SELECT subsection FROM structure WHERE section = ?1 ORDER BY subsection"));
    // Only a prepared statement is bound. An unprepared one goes on to readColumn(), which asks
    // whyNotPrepared().
    if (query.valid() && !query.bindText(1, section)) return {{}, ReadOutcome::Unreadable};
    return readColumn(query, QStringLiteral("subsection"));
}

HeadingRows HeadingStore::readColumn(platform::SqliteStatement &query, const QString &column) {
    HeadingRows rows;
    if (!query.valid()) {
        rows.outcome = whyNotPrepared();
        return rows;
    }
    while (query.next()) {
        const QString value = query.text(column);
        // A value that failed to read is not appended, and the rows before it are kept.
        if (query.failed()) break;
        rows.values.append(value);
    }
    // The timeout and the caps are checked before the generic failure, so the more specific
    // outcome wins. Only OverLimit carries the store's message.
    if (query.timedOut()) {
        rows.outcome = ReadOutcome::TimedOut;
    } else if (query.overLimit()) {
        rows.outcome = ReadOutcome::OverLimit;
        rows.error = query.lastError();
    } else if (query.failed()) {
        rows.outcome = ReadOutcome::BrokeOff;
    }
    return rows;
}

ReadOutcome HeadingStore::whyNotPrepared() {
    if (!db_.isOpen()) return ReadOutcome::NotStarted;
    // Listing the columns resolves a view as reading it would, so a view
    // that cannot be read fails here too; a missing table lists nothing.
    platform::SqliteStatement columns =
        db_.prepare(QStringLiteral("SELECT name FROM pragma_table_info('structure')"));
    bool section = false;
    bool subsection = false;
    while (columns.next()) {
        const QString name = columns.textAt(0);
        // The match ignores case, as SQLite does for column names, so "Section" and "SUBSECTION"
        // count as both columns.
        section = section || name.compare(QLatin1String("section"), Qt::CaseInsensitive) == 0;
        subsection = subsection || name.compare(QLatin1String("subsection"), Qt::CaseInsensitive) == 0;
    }
    if (!columns.valid() || columns.failed()) return ReadOutcome::Unreadable;
    // With both columns present, the statement failed for another reason, so the table is
    // Unreadable. A missing table lists no columns and gives NotStarted.
    return section && subsection ? ReadOutcome::Unreadable : ReadOutcome::NotStarted;
}

}  // namespace wyndlass
