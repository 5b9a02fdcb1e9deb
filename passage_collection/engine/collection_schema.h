#pragma once
#include <QString>

// The table "scenes" that holds the collection, as the collections this
// program makes declare it. The program itself never creates a collection:
// the empty one shipped beside it and the ones tests build come from here.
namespace dalvenne {

// The schema: the table with "id" an AUTOINCREMENT rowid alias (ids are
// never reused, even after every row was deleted), TEXT columns for the nine
// texts and INTEGER ones for the three counts, and the indexes that serve
// the list refreshes and the searches by theme, section, type, authors (best
// quality first) and title. Collections made elsewhere may lack the indexes or AUTOINCREMENT;
// the program only relies on the columns.
QString collectionSchema();

// Creates a new, empty collection file at an absolute path, with pages of
// 16384 bytes as compaction leaves them. False when a
// file already exists there (it is left untouched) or the file cannot be
// made; error tells why.
bool createEmptyCollection(const QString &absolutePath, QString *error = nullptr);

}  // namespace dalvenne
