#include "passage_collection/engine/collection_schema.h"

#include "platform/error_texts.h"
#include "platform/sqlite_database.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace dalvenne {

QString collectionSchema() {
    return QStringLiteral(
        "CREATE TABLE scenes (\n"
        "  id         INTEGER PRIMARY KEY AUTOINCREMENT,\n"
        "  dt         TEXT,\n"
        "  team       TEXT,\n"
        "  section    TEXT,\n"
        "  subsection TEXT,\n"
        "  text_type  TEXT,\n"
        "  quality    TEXT,\n"
        "  authors    TEXT,\n"
        "  bookname   TEXT,\n"
        "  data       TEXT,\n"
        "  symbols    INTEGER,\n"
        "  words      INTEGER,\n"
        "  lines      INTEGER\n"
        ");\n"
        "CREATE INDEX scenes_team_section ON scenes (team, section, subsection);\n"
        "CREATE INDEX scenes_text_type ON scenes (text_type);\n"
        "CREATE INDEX scenes_authors ON scenes (authors, quality);\n"
        "CREATE INDEX scenes_bookname ON scenes (bookname);\n");
}

bool createEmptyCollection(const QString &absolutePath, QString *error) {
    auto fail = [error](const QString &message) {
        if (error) *error = message;
        return false;
    };
    // QFileInfo::exists follows links, so it reports false for a dangling symlink. The isSymLink
    // check stops a file from being created through the link's target.
    if (QFileInfo::exists(absolutePath) || QFileInfo(absolutePath).isSymLink())
        return fail(platform::systemErrorText(EEXIST) + QStringLiteral(": ") + absolutePath);
    platform::SqliteDatabase db;
    if (!db.open(absolutePath, platform::SqliteDatabase::ReadWriteCreate)) return fail(db.lastError());
    // Passages of a few kilobytes fit the pages that compaction gives too.
    if (!db.execScript(QStringLiteral("PRAGMA page_size=16384; BEGIN;") + collectionSchema() +
                       QStringLiteral("COMMIT;"))) {
        const QString message = db.lastError();
        // The connection is closed before the file is removed, so the removed file is no longer
        // held open.
        db.close();
        QFile::remove(absolutePath);
        return fail(message);
    }
    return true;
}

}  // namespace dalvenne
