#include "passage_collection/engine/collection_store.h"

#include "passage_collection/engine/passage_counts.h"

#include <QDir>
#include <QFileInfo>

#include <array>
#include <utility>
#include <vector>

namespace dalvenne {

namespace {

// A statement waits up to 5 s for another connection's lock before it fails.
const QString kSetBusyTimeout = QStringLiteral("PRAGMA busy_timeout=5000");
// Up to 64 MB of pages stay in memory, so an import into a large collection
// does not keep reading back the index pages it has just written.
const QString kSetCacheSize = QStringLiteral("PRAGMA cache_size=-65536");

const QString kSelectThemes = QStringLiteral("select team from scenes group by team order by team;");
const QString kSelectTypes = QStringLiteral("select text_type from scenes group by text_type order by text_type;");
const QString kSelectAuthors = QStringLiteral("select authors from scenes group by authors order by authors;");
const QString kSelectTitles = QStringLiteral("select bookname from scenes group by bookname order by bookname;");
const QString kSelectSections =
    QStringLiteral("select section from scenes where team=? group by section order by section;");
const QString kSelectSubsections = QStringLiteral(
    "select subsection from scenes where team=? and section=? group by subsection order by subsection;");
const QString kInsertPassage = QStringLiteral(
    "insert into scenes (dt,team,section,subsection,text_type,quality,authors,bookname,data,symbols,words,lines)"
    " values (?,?,?,?,?,?,?,?,?,?,?,?);");
const QString kSelectColumns =
    QStringLiteral("select id,dt,team,section,subsection,text_type,quality,authors,bookname,data,symbols,words,lines");
const QString kSelectPassageText = QStringLiteral("select data from scenes where id=?;");
const QString kDeletePassage = QStringLiteral("delete from scenes where id=?;");
const QString kDeleteAll = QStringLiteral("delete from scenes;");
const QString kSelectAllForImport = QStringLiteral(
    "select id,dt,team,section,subsection,text_type,quality,authors,bookname,data,symbols,words,lines from scenes;");

// The thirteen columns of a search or an import, by name, as indexes into the
// statement's result (read once, then every row is read by index).
struct ColumnMap {
    enum { Id, Dt, Team, Section, Subsection, Type, Quality, Authors, Title, Data, Symbols, Words, Lines, Count };
    std::array<int, Count> index{};

    // False (with the missing name) when a column is not in the result.
    bool build(const platform::SqliteStatement &query, QString *missing) {
        static const char *const names[Count] = {"id",      "dt",      "team",     "section", "subsection",
                                                 "text_type", "quality", "authors", "bookname", "data",
                                                 "symbols", "words",   "lines"};
        for (int i = 0; i < Count; ++i) {
            index[i] = query.columnIndex(QLatin1String(names[i]));
            if (index[i] < 0) {
                *missing = QLatin1String(names[i]);
                return false;
            }
        }
        return true;
    }
    QString text(const platform::SqliteStatement &query, int column) const {
        return query.textAt(index[column]);
    }
};

// Lifts the connection's time limit for statements prepared while it lives:
// the user's long commands (a search over the whole collection, an import,
// deleting everything, compacting) may take as long as they need, on a
// helper thread behind a progress dialog.
class NoTimeLimit {
public:
    explicit NoTimeLimit(platform::SqliteDatabase &db) : db_(db), saved_(db.timeLimit()) { db_.setTimeLimit(0); }
    ~NoTimeLimit() { db_.setTimeLimit(saved_); }
    NoTimeLimit(const NoTimeLimit &) = delete;
    NoTimeLimit &operator=(const NoTimeLimit &) = delete;

private:
    platform::SqliteDatabase &db_;
    int saved_;
};

}  // namespace

QString CollectionStore::absolutePathOf(const QString &path) {
    if (path.isEmpty()) return QString();
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool CollectionStore::fail(const QString &message) {
    error_ = message;
    return false;
}

bool CollectionStore::open(const QString &path) {
    db_.close();
    error_.clear();
    const QString file = absolutePathOf(path);
    if (file.isEmpty()) return fail(QStringLiteral("no database file given"));
    if (!db_.open(file, platform::SqliteDatabase::ReadWrite)) {
        error_ = db_.lastError();
        db_.close();
        return false;
    }
    db_.exec(kSetBusyTimeout);
    db_.exec(kSetCacheSize);
    return true;
}

bool CollectionStore::ensureOpen(const QString &path) {
    return db_.isOpen() || open(path);
}

ValueList CollectionStore::readValues(platform::SqliteStatement &query) {
    ValueList list;
    if (!query.valid()) {
        list.ok = false;
        list.error = query.lastError();
        return list;
    }
    while (query.next()) list.values.append(query.textAt(0));
    if (query.failed()) {
        list.ok = false;
        list.error = query.lastError();
    }
    return list;
}

ValueList CollectionStore::values(ListColumn column) {
    const QString *sql = &kSelectThemes;
    switch (column) {
    case ListColumn::Themes: sql = &kSelectThemes; break;
    case ListColumn::Types: sql = &kSelectTypes; break;
    case ListColumn::Authors: sql = &kSelectAuthors; break;
    case ListColumn::Titles: sql = &kSelectTitles; break;
    }
    platform::SqliteStatement query = db_.prepare(*sql);
    return readValues(query);
}

ValueList CollectionStore::sections(const QString &theme) {
    platform::SqliteStatement query = db_.prepare(kSelectSections);
    query.bindText(1, theme);
    return readValues(query);
}

ValueList CollectionStore::subsections(const QString &theme, const QString &section) {
    platform::SqliteStatement query = db_.prepare(kSelectSubsections);
    query.bindText(1, theme);
    query.bindText(2, section);
    return readValues(query);
}

bool CollectionStore::insertPassage(platform::SqliteStatement &insert, const Classification &fields,
                                    const QString &text, const QString &dt) {
    const QString *texts[] = {&dt,             &fields.theme,   &fields.section, &fields.subsection, &fields.type,
                              &fields.quality, &fields.authors, &fields.title,   &text};
    int index = 1;
    for (const QString *value : texts) insert.bindText(index++, *value);
    insert.bindInteger(10, countSymbols(text));
    insert.bindInteger(11, countWords(text));
    insert.bindInteger(12, countLines(text));
    if (insert.exec()) return true;
    error_ = insert.lastError();
    insert.reset();
    return false;
}

bool CollectionStore::addPassage(const Classification &fields, const QString &text, const QString &dt) {
    error_.clear();
    platform::SqliteStatement insert = db_.prepare(kInsertPassage);
    if (!insert.valid()) return fail(insert.lastError());
    return insertPassage(insert, fields, text, dt);
}

std::optional<QList<FoundPassage>> CollectionStore::search(const SearchCriteria &criteria, int textLimit) {
    error_.clear();
    // Only these constant fragments make up the statement; the values are
    // bound in the same order.
    const std::pair<const std::optional<QString> *, const char *> conditions[] = {
        {&criteria.theme, " and team=?"},          {&criteria.section, " and section=?"},
        {&criteria.subsection, " and subsection=?"}, {&criteria.type, " and text_type=?"},
        {&criteria.authors, " and authors=?"},     {&criteria.title, " and bookname=?"},
    };
    QString sql = kSelectColumns + QStringLiteral(" from scenes where id<>-1");
    const NoTimeLimit unlimited(db_);
    for (const auto &[value, fragment] : conditions)
        if (value->has_value()) sql += QLatin1String(fragment);
    sql += QStringLiteral(" order by quality desc;");

    platform::SqliteStatement query = db_.prepare(sql);
    if (!query.valid()) {
        fail(query.lastError());
        return std::nullopt;
    }
    int index = 1;
    for (const auto &[value, fragment] : conditions)
        if (value->has_value()) query.bindText(index++, **value);

    ColumnMap map;
    QString missing;
    if (!map.build(query, &missing)) {
        fail(QStringLiteral("no such column: ") + missing);
        return std::nullopt;
    }
    QList<FoundPassage> rows;
    while (query.next()) {
        FoundPassage row;
        row.id = map.text(query, ColumnMap::Id);
        row.dt = map.text(query, ColumnMap::Dt);
        row.theme = map.text(query, ColumnMap::Team);
        row.section = map.text(query, ColumnMap::Section);
        row.subsection = map.text(query, ColumnMap::Subsection);
        row.type = map.text(query, ColumnMap::Type);
        row.quality = map.text(query, ColumnMap::Quality);
        row.authors = map.text(query, ColumnMap::Authors);
        row.title = map.text(query, ColumnMap::Title);
        row.text = map.text(query, ColumnMap::Data);
        if (textLimit >= 0 && row.text.size() > textLimit) {
            row.text.truncate(textLimit);
            row.text.squeeze();
        }
        row.symbols = map.text(query, ColumnMap::Symbols);
        row.words = map.text(query, ColumnMap::Words);
        row.lines = map.text(query, ColumnMap::Lines);
        rows.append(std::move(row));
    }
    if (query.failed()) {
        fail(query.lastError());
        return std::nullopt;
    }
    return rows;
}

std::optional<QString> CollectionStore::passageText(qint64 id) {
    error_.clear();
    platform::SqliteStatement query = db_.prepare(kSelectPassageText);
    query.bindInteger(1, id);
    if (query.next()) {
        const int column = query.columnIndex(QStringLiteral("data"));
        return query.textAt(column);
    }
    if (query.failed()) fail(query.lastError());
    return std::nullopt;
}

bool CollectionStore::deletePassage(qint64 id) {
    error_.clear();
    platform::SqliteStatement statement = db_.prepare(kDeletePassage);
    statement.bindInteger(1, id);
    if (statement.exec()) return true;
    return fail(statement.lastError());
}

QList<qint64> CollectionStore::deletePassages(const QList<qint64> &ids, const ProgressCallback &progress) {
    error_.clear();
    if (ids.isEmpty()) return {};
    const NoTimeLimit unlimited(db_);
    if (!db_.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        // No transaction to be had (a read-only file, a lock held elsewhere):
        // every row on its own, as it would be without one.
        QList<qint64> failed;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            if (!deletePassage(ids[i])) failed.append(ids[i]);
            if (progress) progress(i + 1, ids.size());
        }
        return failed;
    }
    QList<qint64> failed;
    platform::SqliteStatement statement = db_.prepare(kDeletePassage);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        statement.bindInteger(1, ids[i]);
        if (!statement.exec()) {
            error_ = statement.lastError();
            statement.reset();
            failed.append(ids[i]);
        }
        if (progress) progress(i + 1, ids.size());
    }
    statement = platform::SqliteStatement();
    if (!db_.exec(QStringLiteral("COMMIT"))) {
        error_ = db_.lastError();
        db_.exec(QStringLiteral("ROLLBACK"));
        return ids;
    }
    return failed;
}

bool CollectionStore::deleteAll() {
    error_.clear();
    const NoTimeLimit unlimited(db_);
    if (db_.exec(kDeleteAll)) return true;
    return fail(db_.lastError());
}

bool CollectionStore::compact() {
    error_.clear();
    const NoTimeLimit unlimited(db_);
    if (!db_.exec(QStringLiteral("PRAGMA page_size=16384"))) return fail(db_.lastError());
    if (!db_.exec(QStringLiteral("VACUUM"))) return fail(db_.lastError());
    return true;
}

ImportResult CollectionStore::importFrom(const QString &sourcePath, const ProgressCallback &progress) {
    error_.clear();
    const NoTimeLimit unlimited(db_);
    ImportResult result;
    struct SourceRow {
        QString dt;
        Classification fields;
        QString text;
    };
    std::vector<SourceRow> rows;
    {
        // The source is read whole and closed before anything is written, so
        // importing a file into itself needs no second lock.
        platform::SqliteDatabase source;
        if (!source.open(absolutePathOf(sourcePath), platform::SqliteDatabase::ReadOnly)) {
            result.status = ImportResult::SourceUnavailable;
            result.error = source.lastError();
            return result;
        }
        source.setTimeLimit(0);
        platform::SqliteStatement query = source.prepare(kSelectAllForImport);
        ColumnMap map;
        QString missing;
        if (!query.valid()) {
            result.error = query.lastError();
        } else if (!map.build(query, &missing)) {
            result.error = QStringLiteral("no such column: ") + missing;
        } else {
            while (query.next()) {
                SourceRow row;
                row.dt = map.text(query, ColumnMap::Dt);
                row.fields.theme = map.text(query, ColumnMap::Team);
                row.fields.section = map.text(query, ColumnMap::Section);
                row.fields.subsection = map.text(query, ColumnMap::Subsection);
                row.fields.type = map.text(query, ColumnMap::Type);
                row.fields.quality = map.text(query, ColumnMap::Quality);
                row.fields.authors = map.text(query, ColumnMap::Authors);
                row.fields.title = map.text(query, ColumnMap::Title);
                row.text = map.text(query, ColumnMap::Data);
                row.text.squeeze();   // decoding reserves a unit per byte
                rows.push_back(std::move(row));
                if (progress && rows.size() % 1000 == 0) progress(qint64(rows.size()), -1);
            }
            if (query.failed()) result.error = query.lastError();
        }
        if (!result.error.isEmpty()) {
            result.status = ImportResult::Failed;
            error_ = result.error;
            return result;
        }
    }

    const qint64 total = qint64(rows.size());
    if (progress) progress(0, total);
    if (!db_.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        result.status = ImportResult::Failed;
        result.error = error_ = db_.lastError();
        return result;
    }
    bool ok = true;
    {
        platform::SqliteStatement insert = db_.prepare(kInsertPassage);
        if (!insert.valid()) {
            error_ = insert.lastError();
            ok = false;
        }
        for (qint64 i = 0; ok && i < total; ++i) {
            SourceRow &row = rows[i];
            ok = insertPassage(insert, row.fields, row.text, row.dt);
            // What is stored no longer needs to be held.
            row = SourceRow();
            if (progress && ((i + 1) % 1000 == 0 || i + 1 == total)) progress(i + 1, total);
        }
    }
    if (ok && !db_.exec(QStringLiteral("COMMIT"))) {
        error_ = db_.lastError();
        ok = false;
    }
    if (!ok) {
        db_.exec(QStringLiteral("ROLLBACK"));
        result.status = ImportResult::Failed;
        result.error = error_;
        return result;
    }
    result.count = total;
    return result;
}

}  // namespace dalvenne
