#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include <gtest/gtest.h>

#include "platform/sqlite_database.h"

// Writes a Structure.db at path holding the given (section, subsection) rows,
// plus any further SQL (fixed text) run after them.
inline void writeStructure(const QString &path, const QList<QPair<QString, QString>> &rows,
                           const QString &more = QString()) {
    platform::SqliteDatabase db;
    ASSERT_TRUE(db.open(path, platform::SqliteDatabase::ReadWriteCreate));
    ASSERT_TRUE(db.exec("CREATE TABLE structure (id INTEGER PRIMARY KEY, section TEXT, subsection TEXT)"));
    ASSERT_TRUE(db.exec("BEGIN"));
    platform::SqliteStatement insert =
        db.prepare("INSERT INTO structure (section, subsection) VALUES (?1, ?2)");
    for (const auto &[section, subsection] : rows) {
        insert.reset();
        insert.bindText(1, section);
        insert.bindText(2, subsection);
        ASSERT_TRUE(insert.exec()) << insert.lastError().toStdString();
    }
    ASSERT_TRUE(db.exec("COMMIT"));
    if (!more.isEmpty()) {
        ASSERT_TRUE(db.execScript(more)) << db.lastError().toStdString();
    }
}

// A database whose "structure" is a view that fails with an integer overflow
// when it reaches a row with subsection "Сила" or "Храп"; rows before it come
// out first, because the index serves the order. Sections break off after
// "Дух" (a group is given out when the next one starts), the subsections of
// "Тело" after "Вес" and "Рост".
inline void writeBreakingStructure(const QString &path) {
    platform::SqliteDatabase db;
    ASSERT_TRUE(db.open(path, platform::SqliteDatabase::ReadWriteCreate));
    ASSERT_TRUE(db.execScript(
        "CREATE TABLE raw (s TEXT, t TEXT);"
        "CREATE INDEX raw_st ON raw (s, t);"
        "INSERT INTO raw VALUES ('Тело', 'Вес'), ('Тело', 'Рост'), ('Тело', 'Сила'),"
         " ('Тело', 'Ум'), ('Дух', 'Вера'), ('Сон', 'Дрёма'), ('Сон', 'Храп');"
        "CREATE VIEW structure AS SELECT s AS section, t AS subsection FROM raw"
        " WHERE CASE WHEN t IN ('Сила', 'Храп') THEN abs(-9223372036854775807 - 1) ELSE 1 END;"))
        << db.lastError().toStdString();
}
