#pragma once
#include "common/documents/document_rows.h"

#include <QByteArray>

// The document list file ".filelist", shared by Marlowick and Quenmoor.
// UTF-8 with a byte-order mark; one line per document: path, TAB, type, TAB,
// size, each line followed by CR LF. The row number is not stored, and an
// empty size stays empty:
//   EF BB BF "/d/a.txt" 09 ".TXT" 09 "12" 0D 0A "/d/b" 09 09 0D 0A
namespace common {

// The largest document list "Открыть" reads. A list holds one line per
// document, and a folder tree of hundreds of thousands of documents with
// paths of a hundred or two characters makes a file of some tens of
// megabytes; a million rows is already more than the list's grid shows
// comfortably. Only a damaged or crafted file comes near these bounds: it is
// refused before it is read (its size) or split into rows (its lines).
constexpr qint64 kMaxFileListBytes = qint64(256) << 20;
constexpr int kMaxFileListLines = 1000000;

QByteArray encodeFileList(const DocumentRows &rows);

// Every line of the file as a row, empty lines included (their path is "").
// The byte-order mark is optional and lines may end in CR LF, CR or LF; a
// missing field leaves its cell empty and text after a third TAB is dropped.
// Type and size are taken as written, never recomputed.
DocumentRows parseFileList(const QByteArray &bytes);

// name + ".filelist" unless name already ends so (case-insensitively).
QString withFileListExtension(const QString &name);

// Dialog filter of the list file's open and save dialogs.
QString fileListFilter();

}  // namespace common
