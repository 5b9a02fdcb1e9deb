#pragma once

// The file layer under every connection of platform::SqliteDatabase: a SQLite
// VFS that hands the work to the system's default one, with a guard.
//
// - A named file (a database, its journal or its write-ahead log) that exists
//   but is not a regular file, such as a FIFO, a device or a folder, is
//   refused with SQLITE_CANTOPEN before SQLite opens it, so no open or read
//   ever waits on a pipe.
namespace platform::sqlite_guard {

// The name to give sqlite3_open_v2(); registers the VFS on first use.
// Thread-safe.
const char *vfsName();

}  // namespace platform::sqlite_guard
