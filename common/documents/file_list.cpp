/*
 * Writes and reads the .filelist format. encodeFileList joins each row's three cells with TABs and
 * passes the lines to platform::encodeUtf8ListFile. parseFileList decodes the bytes, splits them
 * into lines and keeps the first three TAB fields of each line.
 */
#include "common/documents/file_list.h"

#include "common/strings.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"

namespace common {

QByteArray encodeFileList(const DocumentRows &rows) {
    QStringList lines;
    lines.reserve(rows.size());
    for (const DocumentRow &row : rows) lines.append(row.path + u'\t' + row.type + u'\t' + row.size);
    return platform::encodeUtf8ListFile(lines);
}

DocumentRows parseFileList(const QByteArray &bytes) {
    const QString tab = QStringLiteral("\t");
    DocumentRows rows;
    for (const QString &line : platform::splitLines(platform::decodeUtf8(bytes))) {
        rows.append({common::fieldAt(0, line, tab), common::fieldAt(1, line, tab),
                     common::fieldAt(2, line, tab)});
    }
    return rows;
}

QString withFileListExtension(const QString &name) {
    const QString ext = QStringLiteral(".filelist");
    // For a name shorter than the extension, right() returns the whole name, so "a" gets
    // ".filelist" appended, while "List.FILELIST" is kept.
    if (platform::lower(QStringView(name).right(ext.size())) == ext) return name;
    return name + ext;
}

QString fileListFilter() {
    return QStringLiteral("Список файлов (*.filelist)|*.filelist|Все файлы (*.*)|*.*");
}

}  // namespace common
