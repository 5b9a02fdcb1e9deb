#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The document list as plain data: one DocumentRow per listed document, in
// grid order. The window's grid shows these rows below its header row, with
// the row number in column 0; an empty list is the grid's empty state (two
// rows, the path cell of row 1 empty). Every command that changes the order
// of the documents lives here, so it is tested without a window.
namespace common {

struct DocumentRow {
    QString path;
    QString type;  // upper-cased extension of the file name with its dot, "" without one
    QString size;  // bytes as decimal digits, "" until the size filler reached the row

    friend bool operator==(const DocumentRow &, const DocumentRow &) = default;
};

using DocumentRows = QList<DocumentRow>;

enum class DocumentSort { Name, Type, Size };

// The type cell of a path: ".DOCX" for "/a/Роман.docx". Only the file name
// counts, so "/a/b.dir/README" has no type.
QString documentType(const QString &path);

// A path that cannot be stored in a list file line (TAB, CR or LF in it).
bool isStorablePath(const QString &path);

// New rows for paths, in order, with their types and empty sizes.
DocumentRows rowsForPaths(const QStringList &paths);

// Removes the rows first..last (0-based, inclusive, in range).
void removeRows(DocumentRows &rows, int first, int last);

// Sorts as the old list did: each row becomes one key line (fields joined by
// TAB) and the lines are sorted ordinally by UTF-16 unit.
//   Name: path, type, size.   Type: type, path, size.
//   Size: the size right-aligned in 13 characters, type, path; every blank
//   is dropped from the size afterwards, and an empty size sorts first.
void sortRows(DocumentRows &rows, DocumentSort by);

void reverseRows(DocumentRows &rows);

// Sum of the size cells of rows first..last (0-based, inclusive), each read
// as a 64-bit decimal number; a cell that is no such number counts 0.
qint64 totalSize(const DocumentRows &rows, int first, int last);

// The size cell text of a file size.
QString sizeText(qint64 size);

}  // namespace common
