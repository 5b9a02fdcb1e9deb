#include "passage_collection/engine/collection_store.h"

#include "passage_collection/engine/passage_counts.h"
#include "platform/error_texts.h"
#include "platform/paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <array>
#include <utility>

namespace dalvenne {

namespace {

// While a command polls for another connection's lock, each try waits only
// this long, so a cancel is seen at once.
constexpr int kPollMs = 100;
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
const QString kSelectColumnsCut = QStringLiteral(
    "select id,dt,team,section,subsection,text_type,quality,authors,bookname,substr(data,1,?) as data,symbols,words,"
    "lines");
const QString kSelectPassageText = QStringLiteral("select data from scenes where id=?;");
const QString kDeletePassage = QStringLiteral("delete from scenes where id=?;");
const QString kDeleteAll = QStringLiteral("delete from scenes;");
const QString kSelectAllForImport = kSelectColumns + QStringLiteral(" from scenes;");
// The same rows when the source is the collection itself: only those there
// before the import, as the imported ones get larger rowids.
const QString kSelectOwnForImport = kSelectColumns + QStringLiteral(" from scenes where rowid <= ?1;");
const QString kSelectLastRowid = QStringLiteral("select max(rowid) from scenes;");
const QString kCountForImport = QStringLiteral("select count(*) from scenes;");
// What the name "scenes" is in a source file: "table" (and its text for a
// virtual one), "view", or no row at all.
const QString kSelectScenesKind =
    QStringLiteral("select type, sql from sqlite_master where name = 'scenes' collate nocase;");
// How many columns of "scenes" are computed (generated, virtual or stored)
// or hidden, from the schema alone.
const QString kCountComputedColumns =
    QStringLiteral("select count(*) from pragma_table_xinfo('scenes') where hidden <> 0;");
// The defaults, as written in the schema, of the columns whose values an
// import copies into the collection.
const QString kSelectCopiedDefaults = QStringLiteral(
    "select dflt_value from pragma_table_xinfo('scenes') where dflt_value is not null and lower(name) in"
    " ('dt', 'team', 'section', 'subsection', 'text_type', 'quality', 'authors', 'bookname', 'data');");
// The bytes of the database as its connection sees it, pages still in a
// write-ahead log included.
const QString kSelectDatabaseSize =
    QStringLiteral("select page_count * page_size from pragma_page_count(), pragma_page_size();");
// How much more text than the source file holds its defaults may stand for:
// enough for a small file with a few lines of default text in many rows,
// nothing like the gigabyte of 1,000 rows reading a default of 1 MiB.
constexpr qint64 kDefaultsAllowance = qint64(16) << 20;

// The most text, in bytes of UTF-8, that one row reads from a column whose
// default is written as given (pragma_table_xinfo's dflt_value). A row stored
// before the column was added reads the default as a constant in place of
// the value it lacks: a string or blob no longer than its literal ('abc'
// gives 3 bytes, x'414243' gives 3), or a number, which reads back as at most
// 24 characters (9e14 as 900000000000000.0). A default that is no constant,
// such as randomblob(1000000000), reads as NULL there; it is counted at its
// length all the same.
qint64 defaultTextBound(const QString &written) {
    const qint64 bytes = written.toUtf8().size();
    if (written.size() >= 2 && written.startsWith(u'\'') && written.endsWith(u'\'')) return bytes - 2;
    return std::max<qint64>(bytes, 24);
}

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
    lockedOut_ = false;
    return false;
}

bool CollectionStore::fail(const platform::SqliteDatabase &db) {
    error_ = db.lastError();
    lockedOut_ = db.lockedOut();
    return false;
}

bool CollectionStore::fail(const platform::SqliteStatement &statement) {
    error_ = statement.lastError();
    lockedOut_ = statement.lockedOut();
    return false;
}

bool CollectionStore::open(const QString &path) {
    db_.close();
    error_.clear();
    openError_.clear();
    lockedOut_ = false;
    const QString file = absolutePathOf(path);
    if (file.isEmpty()) {
        fail(platform::ownFailureText(platform::OwnFailure::NoFileName));
        openError_ = error_;
        return false;
    }
    // Another program's lock on the file is waited for as the commands wait
    // for it: in short steps, stopping when a cancel is requested.
    const bool opened = retryWhileLocked(kLockWaitMs, [&] {
        return db_.open(file, platform::SqliteDatabase::ReadWrite, kPollMs) || fail(db_);
    });
    if (!opened) {
        openError_ = error_;
        db_.close();
        return false;
    }
    db_.exec(kSetCacheSize);
    return true;
}

bool CollectionStore::ensureOpen(const QString &path) {
    return db_.isOpen() || open(path);
}

ValueList CollectionStore::readValues(platform::SqliteStatement &query) {
    ValueList list;
    if (query.valid())
        while (query.next()) list.values.append(query.textAt(0));
    if (!query.valid() || query.failed()) {
        list.ok = false;
        list.error = query.lastError();
        fail(query);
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
    ValueList list;
    retryWhileLocked(kLockWaitMs, [&] {
        platform::SqliteStatement query = db_.prepare(*sql);
        list = readValues(query);
        return list.ok;
    });
    return list;
}

ValueList CollectionStore::sections(const QString &theme) {
    ValueList list;
    retryWhileLocked(kBriefLockWaitMs, [&] {
        platform::SqliteStatement query = db_.prepare(kSelectSections);
        query.bindText(1, theme);
        list = readValues(query);
        return list.ok;
    });
    return list;
}

ValueList CollectionStore::subsections(const QString &theme, const QString &section) {
    ValueList list;
    retryWhileLocked(kBriefLockWaitMs, [&] {
        platform::SqliteStatement query = db_.prepare(kSelectSubsections);
        query.bindText(1, theme);
        query.bindText(2, section);
        list = readValues(query);
        return list.ok;
    });
    return list;
}

bool CollectionStore::retryWhileLocked(int waitMs, const std::function<bool()> &step) {
    cancelled_ = false;
    QElapsedTimer waited;
    waited.start();
    db_.setBusyTimeout(kPollMs);
    bool ok = false;
    for (;;) {
        error_.clear();
        lockedOut_ = false;
        QElapsedTimer tried;
        tried.start();
        ok = step();
        if (ok || !lockedOut_) break;
        if (cancelRequested()) {
            cancelled_ = true;
            break;
        }
        if (waited.elapsed() >= waitMs) break;
        // Some refusals come at once, without the busy wait: the next try
        // still waits its turn instead of spinning.
        if (tried.elapsed() < kPollMs) QThread::msleep(quint64(kPollMs - tried.elapsed()));
    }
    db_.setBusyTimeout(platform::SqliteDatabase::kBusyTimeoutMs);
    return ok;
}

bool CollectionStore::beginWriting() {
    return retryWhileLocked(kLockWaitMs, [this] {
        return db_.exec(QStringLiteral("BEGIN IMMEDIATE")) || fail(db_);
    });
}

bool CollectionStore::commitOrRollBack() {
    // A COMMIT that meets a reader's lock leaves the transaction open, so it
    // may be tried again.
    if (retryWhileLocked(kLockWaitMs, [this] { return db_.exec(QStringLiteral("COMMIT")) || fail(db_); }))
        return true;
    db_.exec(QStringLiteral("ROLLBACK"));   // leaves error_ as the COMMIT set it
    return false;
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
    fail(insert);
    insert.reset();
    return false;
}

bool CollectionStore::addPassage(const Classification &fields, const QString &text, const QString &dt) {
    return retryWhileLocked(kLockWaitMs, [&] {
        platform::SqliteStatement insert = db_.prepare(kInsertPassage);
        if (!insert.valid()) return fail(insert);
        return insertPassage(insert, fields, text, dt);
    });
}

std::optional<QList<FoundPassage>> CollectionStore::search(const SearchCriteria &criteria, int textLimit) {
    // Only these constant fragments make up the statement; the values are
    // bound in the same order.
    const std::pair<const std::optional<QString> *, const char *> conditions[] = {
        {&criteria.theme, " and team=?"},          {&criteria.section, " and section=?"},
        {&criteria.subsection, " and subsection=?"}, {&criteria.type, " and text_type=?"},
        {&criteria.authors, " and authors=?"},     {&criteria.title, " and bookname=?"},
    };
    // A cut text is cut by the database too, so a passage of megabytes is
    // not decoded whole for a cell of a few hundred characters. substr()
    // counts characters, which are never fewer than the UTF-16 units kept.
    QString sql = textLimit >= 0 ? kSelectColumnsCut : kSelectColumns;
    sql += QStringLiteral(" from scenes where id<>-1");
    const NoTimeLimit unlimited(db_);
    for (const auto &[value, fragment] : conditions)
        if (value->has_value()) sql += QLatin1String(fragment);
    sql += QStringLiteral(" order by quality desc;");

    QList<FoundPassage> rows;
    const bool ok = retryWhileLocked(kLockWaitMs, [&] {
        rows.clear();
        platform::SqliteStatement query = db_.prepare(sql);
        if (!query.valid()) return fail(query);
        int index = 1;
        if (textLimit >= 0) query.bindInteger(index++, textLimit);
        for (const auto &[value, fragment] : conditions)
            if (value->has_value()) query.bindText(index++, **value);

        ColumnMap map;
        QString missing;
        if (!map.build(query, &missing)) return fail(platform::noSuchColumnText(missing));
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
        if (query.failed()) return fail(query);
        return true;
    });
    if (!ok) return std::nullopt;
    return rows;
}

std::optional<QString> CollectionStore::passageText(qint64 id) {
    std::optional<QString> text;
    retryWhileLocked(kBriefLockWaitMs, [&] {
        platform::SqliteStatement query = db_.prepare(kSelectPassageText);
        query.bindInteger(1, id);
        if (query.next()) {
            text = query.textAt(query.columnIndex(QStringLiteral("data")));
            return true;
        }
        return !query.failed() || fail(query);
    });
    return text;
}

bool CollectionStore::deletePassage(qint64 id) {
    return retryWhileLocked(kLockWaitMs, [&] {
        platform::SqliteStatement statement = db_.prepare(kDeletePassage);
        statement.bindInteger(1, id);
        return statement.exec() || fail(statement);
    });
}

bool CollectionStore::deletePassages(const QList<qint64> &ids, const ProgressCallback &progress) {
    error_.clear();
    lockedOut_ = false;
    cancelled_ = false;
    if (ids.isEmpty()) return true;
    const NoTimeLimit unlimited(db_);
    if (!beginWriting()) return false;
    bool ok = true;
    {
        platform::SqliteStatement statement = db_.prepare(kDeletePassage);
        for (qsizetype i = 0; ok && i < ids.size(); ++i) {
            if (cancelRequested()) {
                cancelled_ = true;
                ok = fail(platform::ownFailureText(platform::OwnFailure::Cancelled));
                break;
            }
            statement.bindInteger(1, ids[i]);
            if (!statement.exec()) ok = fail(statement);
            if (progress) progress(i + 1, ids.size());
        }
    }
    if (!ok) {
        db_.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return commitOrRollBack();
}

bool CollectionStore::deleteAll() {
    const NoTimeLimit unlimited(db_);
    return retryWhileLocked(kLockWaitMs, [this] { return db_.exec(kDeleteAll) || fail(db_); });
}

bool CollectionStore::compact() {
    const NoTimeLimit unlimited(db_);
    return retryWhileLocked(kLockWaitMs, [this] {
        if (!db_.exec(QStringLiteral("PRAGMA page_size=16384"))) return fail(db_);
        return db_.exec(QStringLiteral("VACUUM")) || fail(db_);
    });
}

ImportResult CollectionStore::importFrom(const QString &sourcePath, const ProgressCallback &progress) {
    error_.clear();
    lockedOut_ = false;
    cancelled_ = false;
    const NoTimeLimit unlimited(db_);
    ImportResult result;
    const auto failed = [&](ImportResult::Status status, const QString &error) {
        result.status = status;
        result.error = error_ = error;
        return result;
    };

    // The collection itself is read on its own connection inside the
    // transaction; a second connection's read lock would stop the commit.
    const QString sourceFile = absolutePathOf(sourcePath);
    const bool own = platform::isSameFile(sourceFile, db_.path());
    platform::SqliteDatabase source;
    if (!own) {
        if (!source.open(sourceFile, platform::SqliteDatabase::ReadOnly))
            return failed(ImportResult::SourceUnavailable, source.lastError());
        source.setTimeLimit(0);
    }
    platform::SqliteDatabase &reader = own ? db_ : source;
    {
        platform::SqliteStatement kind = reader.prepare(kSelectScenesKind);
        if (kind.next()) {
            const bool table = kind.textAt(0) == QLatin1String("table") &&
                               !kind.textAt(1).trimmed().startsWith(QLatin1String("create virtual"), Qt::CaseInsensitive);
            if (!table)
                return failed(ImportResult::NotATable,
                              QStringLiteral("«scenes» в файле — не таблица, а представление или виртуальная таблица"));
        } else if (kind.failed()) {
            return failed(ImportResult::Failed, kind.lastError());
        }
    }
    {
        platform::SqliteStatement computed = reader.prepare(kCountComputedColumns);
        if (computed.next() && computed.integerAt(0) > 0)
            return failed(ImportResult::ComputedColumns,
                          QStringLiteral("в таблице «scenes» есть вычисляемые или скрытые столбцы"));
        if (!computed.valid() || computed.failed())
            return failed(ImportResult::Failed, computed.lastError());
    }
    qint64 total = -1;
    QString countError;
    {
        platform::SqliteStatement count = reader.prepare(kCountForImport);
        if (count.next()) total = count.integerAt(0);
        else countError = count.lastError();
    }
    {
        // Every row may lack the columns added after it was written and read
        // their defaults instead; a row that stores its own value holds it in
        // the file. Rows times the defaults' text bounds what the rows can
        // give beyond what the file holds.
        qint64 perRow = 0;
        platform::SqliteStatement defaults = reader.prepare(kSelectCopiedDefaults);
        while (defaults.next()) perRow += defaultTextBound(defaults.textAt(0));
        if (!defaults.valid() || defaults.failed()) return failed(ImportResult::Failed, defaults.lastError());
        if (perRow > 0) {
            if (total < 0) return failed(ImportResult::Failed, countError);
            platform::SqliteStatement size = reader.prepare(kSelectDatabaseSize);
            if (!size.next()) return failed(ImportResult::Failed, size.lastError());
            if (total > (size.integerAt(0) + kDefaultsAllowance) / perRow)
                return failed(ImportResult::OversizedDefaults,
                              QStringLiteral("значения по умолчанию столбцов таблицы «scenes» дают намного больше "
                                             "текста, чем содержит файл"));
        }
    }
    if (progress) progress(0, total);
    if (!beginWriting()) return failed(cancelled_ ? ImportResult::Cancelled : ImportResult::Failed, error_);

    qint64 done = 0;
    bool ok = true;
    {
        platform::SqliteStatement query;
        if (own) {
            platform::SqliteStatement last = db_.prepare(kSelectLastRowid);
            const qint64 lastRowid = last.next() ? last.integerAt(0) : 0;
            last = platform::SqliteStatement();
            query = db_.prepare(kSelectOwnForImport);
            query.bindInteger(1, lastRowid);
        } else {
            query = source.prepare(kSelectAllForImport);
        }
        platform::SqliteStatement insert = db_.prepare(kInsertPassage);
        ColumnMap map;
        QString missing;
        if (!query.valid()) {
            ok = fail(query);
        } else if (!map.build(query, &missing)) {
            ok = fail(platform::noSuchColumnText(missing));
        } else if (!insert.valid()) {
            ok = fail(insert);
        }
        while (ok && query.next()) {
            if (cancelRequested()) {
                cancelled_ = true;
                ok = fail(platform::ownFailureText(platform::OwnFailure::Cancelled));
                break;
            }
            Classification fields;
            fields.theme = map.text(query, ColumnMap::Team);
            fields.section = map.text(query, ColumnMap::Section);
            fields.subsection = map.text(query, ColumnMap::Subsection);
            fields.type = map.text(query, ColumnMap::Type);
            fields.quality = map.text(query, ColumnMap::Quality);
            fields.authors = map.text(query, ColumnMap::Authors);
            fields.title = map.text(query, ColumnMap::Title);
            ok = insertPassage(insert, fields, map.text(query, ColumnMap::Data), map.text(query, ColumnMap::Dt));
            ++done;
            if (progress && (done % 1000 == 0 || done == total)) progress(done, std::max(total, done));
        }
        if (ok && query.failed()) ok = fail(query);
    }
    source.close();
    if (!ok) {
        db_.exec(QStringLiteral("ROLLBACK"));
        return failed(cancelled_ ? ImportResult::Cancelled : ImportResult::Failed, error_);
    }
    if (!commitOrRollBack()) return failed(cancelled_ ? ImportResult::Cancelled : ImportResult::Failed, error_);
    result.count = done;
    return result;
}

}  // namespace dalvenne
