// Measures Dalvenne's collection work on a generated collection of real
// Russian text (Debian's fortunes-ru, entries joined into passages of about
// 1.5 KB, classified by a fixed pseudo-random rule):
//
//   collection_bench [--passages N] [--text DIR] [--work DIR] [--keep]
//
// Figures printed: the time to import every passage of the generated source
// into an empty collection, to refresh the four search lists (the queries
// and the alphabetical sort), to search by theme and section and by author
// (the result rows read as the grid reads them), to list every passage, to
// compact the collection, and the peak memory (maximum resident set); and
// how soon two hostile sources are refused (an endless view, rows that read
// a default of 1 MiB) with the collection's size before and after.
// --keep leaves the generated source and collection in the work folder.
#include "passage_collection/engine/collection_schema.h"
#include "passage_collection/engine/collection_store.h"
#include "platform/sqlite_database.h"
#include "platform/ui/sorted_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

using namespace dalvenne;

namespace {

// Holds one fortune: its text, the author from its attribution line (empty when it has none), and
// the base name of the file it came from.
struct Entry {
    QString text;
    QString author;
    QString source;
};

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives MB. It is the peak since the
    // process started, so it never decreases.
    return usage.ru_maxrss / 1024.0;
}

// The fortunes: entries separated by "%" lines; an attribution line
// "\t\t-- Name" names the author.
QList<Entry> readFortunes(const QString &folder) {
    QList<Entry> entries;
    QDirIterator it(folder, {"*.u8"}, QDir::Files);
    QStringList files;
    while (it.hasNext()) files << it.next();
    // The files are sorted so that the entries, and with them the generated passages, come in the
    // same order on every run, whatever order the directory listing gives.
    files.sort();
    for (const QString &path : files) {
        QFile file(path);
        // A file that cannot be opened is skipped.
        if (!file.open(QIODevice::ReadOnly)) continue;
        // completeBaseName drops only the last suffix, so "name.u8" gives "name".
        const QString source = QFileInfo(path).completeBaseName();
        Entry current;
        current.source = source;
        QStringList lines;
        // Joins the collected lines with CR LF and trims them. An entry is added only when some
        // text remains, so two "%" lines in a row add nothing. It then resets the author and keeps
        // the file's source for the next entry.
        const auto flush = [&] {
            current.text = lines.join(QStringLiteral("\r\n")).trimmed();
            if (!current.text.isEmpty()) entries.append(current);
            lines.clear();
            current = Entry();
            current.source = source;
        };
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (line == QLatin1String("%")) {
                flush();
            } else if (line.trimmed().startsWith(QLatin1String("-- "))) {
                current.author = line.trimmed().mid(3).trimmed();
            } else {
                lines << line;
            }
        }
        // Adds the file's last entry, which has no "%" line after it.
        flush();
    }
    return entries;
}

double timed(const std::function<void()> &work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    int passages = 100000;
    QString textFolder = QStringLiteral("/usr/share/games/fortunes/ru");
    QString workFolder;
    bool keep = false;
    QStringList args = app.arguments();
    // removeAll returns how many copies it removed, so "--keep" anywhere sets keep. It is taken
    // out before the options are read in pairs.
    if (args.removeAll(QStringLiteral("--keep"))) keep = true;
    // Options are read as pairs from index 1, so an unknown option uses up the argument after it
    // too. A lone option at the end is ignored.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--passages")) passages = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--text")) textFolder = args[i + 1];
        else if (args[i] == QLatin1String("--work")) workFolder = args[i + 1];
    }
    // QTemporaryDir replaces the XXXXXX with random characters, so runs do not share a folder.
    QTemporaryDir temp(workFolder.isEmpty() ? QDir::tempPath() + QStringLiteral("/collection_bench-XXXXXX")
                                            : workFolder + QStringLiteral("/collection_bench-XXXXXX"));
    temp.setAutoRemove(!keep);
    if (keep) std::printf("work folder: %s\n", qPrintable(temp.path()));
    if (!temp.isValid()) {
        std::fprintf(stderr, "cannot make a work folder\n");
        return 1;
    }

    const QList<Entry> entries = readFortunes(textFolder);
    if (entries.isEmpty()) {
        std::fprintf(stderr, "no text under %s (install fortunes-ru)\n", qPrintable(textFolder));
        return 1;
    }

    // ---- the source collection
    const QStringList themes = {"Бой", "Любовь", "Природа", "Портрет героя", "Интерьер", "Погоня", "Дорога",
                                "Город", "Деревня", "Сон", "Смерть", "Детство", "Дружба", "Ссора", "Разлука",
                                "Встреча", "Праздник", "Страх", "Радость", "Тоска"};
    const QStringList types = {"Описание", "Диалог", "Монолог", "Внутренний монолог", "Действие", "Пейзаж",
                               "Портрет", "Рассуждение"};
    const QStringList qualities = {"5 - образцовый", "4 - хороший", "3 - средний", "2 - слабый", "1 - плохой"};
    const QString source = temp.filePath("source.db");
    QString error;
    // The insert below relies on the scenes table and the columns that this empty collection
    // provides.
    if (!createEmptyCollection(source, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    qint64 sourceBytes = 0;
    const double generateSeconds = timed([&] {
        platform::SqliteDatabase db;
        db.open(source, platform::SqliteDatabase::ReadWrite);
        // One transaction wraps all the inserts. The statement is replaced by an empty one before
        // COMMIT, so it is released first.
        db.exec("BEGIN");
        platform::SqliteStatement insert = db.prepare(
            "insert into scenes (dt,team,section,subsection,text_type,quality,authors,bookname,data,symbols,words,lines)"
            " values (?1,?2,?3,?4,?5,?6,?7,?8,?9,0,0,0)");
        // The fixed seed gives every run the same classification.
        QRandomGenerator random(20240501);
        qsizetype next = 0;
        for (int n = 0; n < passages; ++n) {
            QString text;
            QString author;
            QString title;
            // The limit is drawn anew at each test, so a passage stops at the first test where its
            // size reaches 1400 plus that draw. A 1,500-byte text stops when the draw is 100 or
            // less, and otherwise takes another fortune.
            while (text.toUtf8().size() < 1400 + int(random.bounded(300))) {
                // next keeps counting across passages and wraps around the entries, so any number
                // of passages can be filled and consecutive passages take consecutive fortunes.
                const Entry &e = entries[next++ % entries.size()];
                if (!text.isEmpty()) text += QStringLiteral("\r\n\r\n");
                text += e.text;
                if (author.isEmpty()) author = e.author;
                if (title.isEmpty()) title = QStringLiteral("Сборник ") + e.source;
            }
            // Passages whose fortunes all lack an attribution share this author.
            if (author.isEmpty()) author = QStringLiteral("Неизвестный автор");
            const QString theme = themes[random.bounded(int(themes.size()))];
            insert.bindText(1, QStringLiteral("2024-05-01 12:00:00"));
            insert.bindText(2, theme);
            // Sections run from 1 to 12 and subsections from 1 to 6. Every row gets the same dt,
            // and symbols, words and lines are stored as 0.
            insert.bindText(3, QStringLiteral("Раздел %1").arg(random.bounded(12) + 1));
            insert.bindText(4, QStringLiteral("Подраздел %1").arg(random.bounded(6) + 1));
            insert.bindText(5, types[random.bounded(int(types.size()))]);
            insert.bindText(6, qualities[random.bounded(int(qualities.size()))]);
            insert.bindText(7, author);
            insert.bindText(8, title);
            insert.bindText(9, text);
            // Only the text column is counted in sourceBytes.
            sourceBytes += text.toUtf8().size();
            insert.exec();
        }
        insert = platform::SqliteStatement();
        db.exec("COMMIT");
    });
    std::printf("source: %d passages, %.1f MB of text (%lld fortunes), file %.1f MB, made in %.2f s\n", passages,
                sourceBytes / 1048576.0, qint64(entries.size()), QFileInfo(source).size() / 1048576.0,
                generateSeconds);
    // This is taken after the generation, so the later figures are compared with a peak that
    // already includes it.
    const double memoryBefore = peakMegabytes();

    const QString target = temp.filePath("Dalvenne.db");
    createEmptyCollection(target);
    CollectionStore store;
    if (!store.open(target)) {
        std::fprintf(stderr, "%s\n", qPrintable(store.lastError()));
        return 1;
    }

    // ---- a hostile source: "scenes" a view whose rows never end
    {
        const QString endless = temp.filePath("endless.db");
        platform::SqliteDatabase db;
        // The view has every column the import reads, so only its being an endless view, not a
        // table, sets it apart. The status printed as "refused" is NotATable. The peak is printed
        // beside memoryBefore, so rows read into memory before a refusal would show as a higher
        // figure.
        db.open(endless, platform::SqliteDatabase::ReadWriteCreate);
        db.exec(QStringLiteral(
            "create view scenes as with recursive r(n) as (select 1 union all select n + 1 from r)"
            " select n as id, '2024-01-01 00:00:00' as dt, 'Т' as team, '' as section, '' as subsection,"
            " 'Т' as text_type, '1' as quality, 'А' as authors, 'Н' as bookname,"
            " printf('%.*c', 1000, 'x') as data, 0 as symbols, 0 as words, 0 as lines from r"));
        db.close();
        ImportResult refused;
        const double endlessSeconds = timed([&] { refused = store.importFrom(endless); });
        std::printf("import of a source whose scenes is an endless view: %.3f s (%s, %lld rows), peak memory %.0f MB"
                    " (before: %.0f MB)\n",
                    endlessSeconds, refused.status == ImportResult::NotATable ? "refused" : "NOT refused",
                    refused.count, peakMegabytes(), memoryBefore);
    }

    // ---- a hostile source: 1,000 rows written before "data" was added with
    // a default of 1 MiB, which each of them reads
    {
        const QString defaults = temp.filePath("defaults.db");
        platform::SqliteDatabase db;
        db.open(defaults, platform::SqliteDatabase::ReadWriteCreate);
        // The table starts without data. The bounded recursion inserts rows 1 to 1,000, and then
        // data is added with a default of 1 << 20 = 1,048,576 characters. In SQLite the old rows
        // are not rewritten, so the file stays small while each row reads that default.
        db.execScript(QStringLiteral(
            "create table scenes (id integer primary key, dt text, team text, section text, subsection text,"
            " text_type text, quality text, authors text, bookname text, symbols integer, words integer,"
            " lines integer);"
            "with recursive r(n) as (select 1 union all select n + 1 from r where n < 1000)"
            " insert into scenes (team, quality) select 'Т', '1' from r;"
            "alter table scenes add column data text default '") +
                      QString(1 << 20, u'x') + QStringLiteral("';"));
        db.close();
        // The collection's size is taken before and after, so the output shows whether the refused
        // import wrote anything.
        const qint64 collectionBefore = QFileInfo(target).size();
        ImportResult refused;
        const double defaultsSeconds = timed([&] { refused = store.importFrom(defaults); });
        std::printf("import of a source of %.1f MB whose 1,000 rows read a default of 1 MiB: %.3f s (%s, %lld rows),"
                    " collection %lld bytes before, %lld after\n",
                    QFileInfo(defaults).size() / 1048576.0, defaultsSeconds,
                    refused.status == ImportResult::OversizedDefaults ? "refused" : "NOT refused", refused.count,
                    collectionBefore, QFileInfo(target).size());
    }

    // ---- import into an empty collection
    ImportResult imported;
    QElapsedTimer importTimer;
    double readSeconds = 0;
    const double importSeconds = timed([&] {
        // The timer starts inside timed, so both measure from the same moment. readSeconds is set
        // at each progress call with a known total and nothing done yet, so the last such call
        // wins. If no call matches, it stays 0 and the whole time counts as reading and inserting.
        importTimer.start();
        imported = store.importFrom(source, [&](qint64 done, qint64 total) {
            if (total >= 0 && done == 0) readSeconds = importTimer.nsecsElapsed() / 1e9;
        });
    });
    std::printf("import of all passages into an empty collection: %.2f s (%lld rows%s; counting the source %.2f s,"
                " reading and inserting %.2f s)\n",
                importSeconds, imported.count, imported.status == ImportResult::Imported ? "" : ", FAILED",
                readSeconds, importSeconds - readSeconds);
    std::printf("peak memory after the import: %.0f MB (before: %.0f MB)\n", peakMegabytes(), memoryBefore);

    // ---- the search lists
    QList<QStringList> lists;
    // The timing covers the queries and the sorting of all four lists together.
    const double refreshSeconds = timed([&] {
        lists.clear();
        for (ListColumn c : {ListColumn::Themes, ListColumn::Types, ListColumn::Authors, ListColumn::Titles})
            lists.append(platform::sortedForList(store.values(c).values));
    });
    std::printf("refresh of the four search lists: %.3f s (%lld themes, %lld types, %lld authors, %lld titles)\n",
                refreshSeconds, qint64(lists[0].size()), qint64(lists[1].size()), qint64(lists[2].size()),
                qint64(lists[3].size()));

    // ---- searches, with the most frequent author
    SearchCriteria byThemeAndSection;
    // The rows are chosen at random from 20 themes and 12 sections, so about one passage in 240
    // (about 417 of 100,000) has both.
    byThemeAndSection.theme = QStringLiteral("Бой");
    byThemeAndSection.section = QStringLiteral("Раздел 3");
    std::optional<QList<FoundPassage>> rows;
    const double sectionSeconds = timed([&] { rows = store.search(byThemeAndSection, 200); });
    // -1 is printed when the search returns no list.
    std::printf("search by theme and section: %.3f s (%lld rows)\n", sectionSeconds, rows ? qint64(rows->size()) : -1);

    // Authors by their number of passages: the most frequent one (the
    // fortunes without attribution) and the one in the middle.
    QStringList authors;
    {
        // The target is read directly and read-only, outside the store. Ties in count are ordered
        // by name, so index 0 is the most frequent author.
        platform::SqliteDatabase db;
        db.open(target, platform::SqliteDatabase::ReadOnly);
        platform::SqliteStatement q =
            db.prepare("select authors from scenes group by authors order by count(*) desc, authors");
        while (q.next()) authors << q.textAt(0);
    }
    // value() gives an empty string for an index out of range. For example, 301 authors put the
    // middle one at index 150.
    for (const QString &author : {authors.value(0), authors.value(authors.size() / 2)}) {
        SearchCriteria byAuthor;
        byAuthor.authors = author;
        const double authorSeconds = timed([&] { rows = store.search(byAuthor, 200); });
        std::printf("search by author \"%s\": %.3f s (%lld rows)\n", qPrintable(author), authorSeconds,
                    rows ? qint64(rows->size()) : -1);
    }

    // Default criteria set no filter.
    const double allSeconds = timed([&] { rows = store.search({}, 200); });
    std::printf("search without criteria (every passage): %.3f s (%lld rows)\n", allSeconds,
                rows ? qint64(rows->size()) : -1);
    // Frees the last result rows before compaction.
    rows.reset();

    // ---- compaction
    const double compactSeconds = timed([&] { store.compact(); });
    // The size printed is that of the file after compaction.
    std::printf("compaction: %.2f s (file %.1f MB)\n", compactSeconds, QFileInfo(target).size() / 1048576.0);

    std::printf("peak memory: %.0f MB\n", peakMegabytes());
    return 0;
}
