#pragma once
#include <QList>
#include <QString>

#include <exception>

class QFileDevice;

namespace platform {

// The one place where a reason for a failure becomes words a user reads. Every
// message that tells why something failed takes its reason from here, so the
// reason is Russian whatever the system's locale and Qt's own texts say:
// the system gives "Not a directory" on a machine whose locale is C, and the
// suite shows "Путь проходит через файл, а не через папку".
//
//   QString why;
//   if (!platform::writeFileAtomically(path, bytes, &why))
//       showMessage("Не удалось сохранить файл " + path + "\n" + why);   // why is from this table

// The suite's own reasons, for failures the system does not number.
enum class OwnFailure {
    NoFileName,         // an empty name, or one with a NUL in it
    NotRegularFile,     // a folder, a FIFO, a socket or a device
    FileTooLarge,       // larger than the reader accepts
    OutOfMemory,        // no memory for the file's contents
    ReadFailed,         // a read failed and the system told no number
    WriteFailed,        // a write failed and the system told no number
    OpenFailed,         // an open failed and the system told no number
    RenameFailed,       // the finished file could not replace the old one
    WriteCancelled,     // the program gave up a write it had begun
    Cancelled,          // the user stopped a command before its end
    NotAbsolutePath,    // a database is opened by an absolute path only
    DatabaseNotOpen,    // a statement on a connection that is not open
    NoStatement,        // SQL text holding no statement
    SeveralStatements,  // SQL text holding more than the one statement expected
    StatementTooLong,   // a statement ran past its connection's time limit
    Unknown,            // nothing better is known
    TooManyLines,       // a list file of more lines than the reader accepts
};

// Russian text of a system error number (errno). A number the table does not
// hold gives "Системная ошибка N".
QString systemErrorText(int code);

// Russian text of one of the suite's own reasons.
QString ownFailureText(OwnFailure failure);

// Russian reason for the last failure of a Qt file object (QFile, QSaveFile).
// Qt words the system's reason in English, and only some of them in Russian
// with its translation; the system's error number behind it is found again
// from that text, and a reason Qt words itself falls back to the kind of
// failure (open, read, write, rename).
QString fileErrorText(const QFileDevice &file);

// Russian text of an SQLite result code; an extended code (SQLITE_BUSY_SNAPSHOT)
// reads as its primary one (SQLITE_BUSY). A code the table does not hold gives
// "Ошибка базы данных (код N)".
QString sqliteErrorText(int resultCode);

// Russian reason for a failure SQLite reported with its code and its own
// English message (sqlite3_errmsg). The common messages of SQLITE_ERROR keep
// the name they are about ("no such table: x" becomes "нет такой таблицы: x");
// any other message gives the code's text.
QString sqliteFailureText(int resultCode, const QString &sqliteMessage);

// The reasons for a table or a column a statement names and the database
// lacks, with its name.
QString noSuchTableText(const QString &table);
QString noSuchColumnText(const QString &column);

// Russian text for an exception that ended a command or a program: the
// standard library words its own in English ("std::bad_alloc"), so those
// become the table's texts; a text of the suite's own passes as it is.
QString exceptionText(const std::exception &e);

// Every text of the table, the system's numbers first and SQLite's codes
// last, for a test that reads them all.
struct ErrorTextEntry {
    int systemCode = 0;   // 0 for the suite's own reasons and SQLite's codes
    QString text;
    int sqliteCode = 0;   // the SQLite result code of SQLite's texts, else 0
};
QList<ErrorTextEntry> allErrorTexts();

}  // namespace platform
