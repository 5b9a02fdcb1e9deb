/*
 * Builds, trims, sorts, reverses and totals the DocumentRows list as plain data. Sorting is a
 * round trip: sortRows turns each row into one TAB-joined key line with keyLine, sorts the lines,
 * and rebuilds each row with rowFromKeyLine, which reads the fields back in the order the same
 * DocumentSort wrote them, so the two switches must change together.
 */
#include "common/documents/document_rows.h"

#include "common/strings.h"
#include "platform/text_case.h"

#include <algorithm>
#include <limits>

namespace common {

QString documentType(const QString &path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the last slash belongs to a folder: in "/a/b.dir/README" the dot is at 4 and
    // the slash at 8, so there is no type.
    if (dot < 0 || dot < slash) return QString();
    return platform::upper(QStringView(path).mid(dot));
}

bool isStorablePath(const QString &path) {
    return !path.contains(u'\t') && !path.contains(u'\r') && !path.contains(u'\n');
}

DocumentRows rowsForPaths(const QStringList &paths) {
    DocumentRows rows;
    rows.reserve(paths.size());
    for (const QString &path : paths) rows.append({path, documentType(path), QString()});
    return rows;
}

void removeRows(DocumentRows &rows, int first, int last) {
    // A reversed or out-of-range span leaves the rows unchanged instead of reaching QList::remove.
    if (first < 0 || last < first || last >= rows.size()) return;
    rows.remove(first, last - first + 1);
}

namespace {

const QString kTab = QStringLiteral("\t");

QString keyLine(const DocumentRow &row, DocumentSort by) {
    switch (by) {
    case DocumentSort::Name:
        return row.path + kTab + row.type + kTab + row.size;
    case DocumentSort::Type:
        return row.type + kTab + row.path + kTab + row.size;
    // Padding makes shorter sizes sort first: "12" gets 11 blanks and "1000" gets 9, so at
    // position 9 a blank meets "1" and 12 comes before 1000.
    case DocumentSort::Size:
        // A size wider than 13 characters is kept whole rather than cut.
        return common::padLeft(row.size, QStringLiteral(" "), 13) + kTab + row.type + kTab + row.path;
    }
    return QString();
}

DocumentRow rowFromKeyLine(const QString &line, DocumentSort by) {
    const QString f0 = common::fieldAt(0, line, kTab);
    const QString f1 = common::fieldAt(1, line, kTab);
    const QString f2 = common::fieldAt(2, line, kTab);
    switch (by) {
    case DocumentSort::Name:
        return {f0, f1, f2};
    case DocumentSort::Type:
        return {f1, f0, f2};
    case DocumentSort::Size:
        // Dropping the blanks restores the digits, and an empty size, padded to 13 blanks, comes
        // back as "".
        return {f2, f1, common::replaceAll(QStringLiteral(" "), QString(), f0)};
    }
    return {};
}

}  // namespace

void sortRows(DocumentRows &rows, DocumentSort by) {
    QStringList lines;
    lines.reserve(rows.size());
    for (const DocumentRow &row : std::as_const(rows)) lines.append(keyLine(row, by));
    common::sortOrdinal(lines);
    // There is exactly one line per row, so each index is overwritten in place.
    for (qsizetype i = 0; i < lines.size(); ++i) rows[i] = rowFromKeyLine(lines[i], by);
}

void reverseRows(DocumentRows &rows) {
    std::reverse(rows.begin(), rows.end());
}

qint64 totalSize(const DocumentRows &rows, int first, int last) {
    qint64 sum = 0;
    first = std::max(first, 0);
    // The span is clamped to existing rows; if first ends up past last, the sum is 0.
    last = std::min<int>(last, int(rows.size()) - 1);
    for (int i = first; i <= last; ++i) {
        bool ok = false;
        // Empty or non-numeric text leaves ok false, so that cell adds nothing.
        const qint64 size = rows[i].size.toLongLong(&ok, 10);
        // Sizes come from list files too; an absurd sum saturates, never wraps.
        if (ok && __builtin_add_overflow(sum, size, &sum))
            sum = size < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    }
    return sum;
}

QString sizeText(qint64 size) {
    // Plain digits without grouping, so totalSize and the size sort read the text back as a
    // number.
    return QString::number(size);
}

}  // namespace common
