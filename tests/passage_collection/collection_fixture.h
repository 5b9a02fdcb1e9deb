#pragma once
// Collection files made by the tests themselves, with the program's schema
// or with one of the tests' own.

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include "passage_collection/engine/collection_schema.h"
#include "platform/sqlite_database.h"

// One row of "scenes" as a test writes it; id 0 lets the database choose.
struct SceneRow {
    QString team;
    QString section;
    QString subsection;
    QString type;
    QString quality;
    QString authors;
    QString title;
    QString data;
    qint64 id = 0;
    QString dt = QStringLiteral("2024-01-01 10:00:00");
    qint64 symbols = 0, words = 0, lines = 0;
};

// Creates a collection at path with the program's schema and the rows.
inline void writeCollection(const QString &path, const QList<SceneRow> &rows) {
    QString error;
    ASSERT_TRUE(dalvenne::createEmptyCollection(path, &error)) << error.toStdString();
    platform::SqliteDatabase db;
    ASSERT_TRUE(db.open(path, platform::SqliteDatabase::ReadWrite));
    ASSERT_TRUE(db.exec("BEGIN"));
    platform::SqliteStatement insert = db.prepare(
        "insert into scenes (id,dt,team,section,subsection,text_type,quality,authors,bookname,data,"
        "symbols,words,lines) values (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13)");
    for (const SceneRow &r : rows) {
        insert.reset();
        if (r.id) insert.bindInteger(1, r.id); else insert.bindNull(1);
        const QString texts[] = {r.dt, r.team, r.section, r.subsection, r.type, r.quality, r.authors, r.title, r.data};
        int i = 2;
        for (const QString &t : texts) insert.bindText(i++, t);
        insert.bindInteger(11, r.symbols);
        insert.bindInteger(12, r.words);
        insert.bindInteger(13, r.lines);
        ASSERT_TRUE(insert.exec()) << insert.lastError().toStdString();
    }
    ASSERT_TRUE(db.exec("COMMIT"));
}

// Runs a fixed query on the file and gives its first column, row by row.
inline QStringList queryColumn(const QString &path, const QString &sql) {
    platform::SqliteDatabase db;
    if (!db.open(path, platform::SqliteDatabase::ReadOnly)) return {QStringLiteral("<cannot open>")};
    platform::SqliteStatement q = db.prepare(sql);
    QStringList out;
    while (q.next()) out << q.textAt(0);
    if (q.failed()) out << QStringLiteral("<failed: ") + q.lastError() + u'>';
    return out;
}

inline qint64 rowCount(const QString &path) {
    return queryColumn(path, QStringLiteral("select count(*) from scenes")).value(0).toLongLong();
}
