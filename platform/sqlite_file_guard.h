#pragma once
#include <QtGlobal>

// The file layer under every connection of platform::SqliteDatabase: a SQLite
// VFS that hands the work to the system's default one, with two guards.
//
// - A named file (a database, its journal or its write-ahead log) that exists
//   but is not a regular file, such as a FIFO, a device or a folder, is
//   refused with SQLITE_CANTOPEN before SQLite opens it, so no open or read
//   ever waits on a pipe.
// - The temporary files of all connections of the process (sort runs,
//   materialised views and subqueries, statement journals) share one cap: a
//   write that would take them past it fails with SQLITE_FULL, and the
//   statement fails with "database or disk is full". The temporary database
//   of VACUUM is not counted, so compacting a large collection still works;
//   no statement that only reads can make one.
namespace platform::sqlite_guard {

// The name to give sqlite3_open_v2(); registers the VFS on first use.
// Thread-safe.
const char *vfsName();

// The cap on the temporary files of the process, in bytes.
void setTemporaryLimit(qint64 bytes);
qint64 temporaryLimit();
// Bytes the temporary files of the process hold now.
qint64 temporaryBytesInUse();
// How many writes the cap has refused so far in this process; a change
// across a statement tells that its "disk is full" came from the cap.
quint64 temporaryRefusals();

}  // namespace platform::sqlite_guard
