/*
 * Finds thematic list files under teamfilter, reads them and encodes them for saving. It merges
 * lists into the composer's working set or takes them out of it, and it implements the list
 * editor's text tools. Most tools split the text with platform::splitLines, change the lines one
 * at a time or all together, and join them again with platform::listText. The replacement tools
 * work on the whole string instead.
 */
#include "passage_search/engine/thematic_lists.h"

#include "common/folders.h"
#include "common/strings.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"

#include <algorithm>

namespace marlowick {

QList<ThematicList> findThematicLists(const QString &curPath) {
    const QString folder = platform::joinPath(curPath, QStringLiteral("teamfilter"));
    QStringList files;
    common::filesInFolder(folder, QStringLiteral("*.*"), true, false, files);
    const QString prefix = folder + u'/';
    QList<ThematicList> lists;
    for (const QString &path : std::as_const(files)) {
        QString name = path;
        // QString::remove takes out every occurrence and is case-sensitive, so "a.txt.bak" becomes
        // "a.bak" while "Цвета.TXT" keeps its name.
        name.remove(prefix);
        name.remove(QStringLiteral(".txt"));
        lists.append({name, path});
    }
    return lists;
}

bool readThematicList(const QString &path, QStringList *lines, QString *error) {
    QByteArray bytes;
    if (!platform::readWholeFile(path, &bytes, error)) return false;
    *lines = platform::splitLines(platform::decodeUtf8(bytes));
    return true;
}

QStringList workingSet(const QString &memoText) {
    QStringList set = platform::splitLines(platform::lower(memoText));
    // Sorting first brings repeats next to each other, so removing adjacent duplicates leaves each
    // line only once.
    common::sortOrdinal(set);
    common::removeAdjacentDuplicates(set);
    return set;
}

QStringList mergeLists(const QString &memoText, const QList<QStringList> &lists) {
    QStringList set = workingSet(memoText);
    for (const QStringList &lines : lists)
        for (const QString &line : lines)
            set.append(platform::lower(common::fieldAt(0, line, QStringLiteral("\t"))));
    // The appended entries are unsorted, so the sort and the duplicate removal run again over the
    // whole set.
    common::sortOrdinal(set);
    common::removeAdjacentDuplicates(set);
    return set;
}

QStringList removeLists(const QString &memoText, const QList<QStringList> &lists) {
    QStringList set = workingSet(memoText);
    for (const QStringList &lines : lists) {
        for (const QString &line : lines) {
            // The whole line is lower-cased, note included, and indexOf removes only its first
            // match; the working set holds no repeats, so that is the only one.
            const qsizetype at = set.indexOf(platform::lower(line));
            if (at >= 0) set.removeAt(at);
        }
    }
    return set;
}

QByteArray encodeThematicList(const QString &text) {
    QString crlf;
    // A lone CR or LF grows to two characters, so a little more room than the text length is
    // reserved.
    crlf.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            crlf += QLatin1String("\r\n");
            // A CR LF pair consumes both characters, so "a\r\nb" gets one break, while a lone CR
            // or LF each becomes CR LF.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            crlf += c;
        }
    }
    // The UTF-8 byte-order mark goes in front of the encoded text.
    return QByteArray("\xEF\xBB\xBF") + crlf.toUtf8();
}

QString removeBracketed(const QString &line, QChar open, QChar close) {
    QString out;
    bool copying = true;
    for (QChar c : line) {
        // The opening character is tested first; both brackets are dropped, and text after an
        // opening bracket is skipped until a closing one.
        if (c == open)
            copying = false;
        else if (c == close)
            copying = true;
        else if (copying)
            out += c;
    }
    return out;
}

QStringList sortByLength(QStringList lines) {
    std::sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        // Length decides first and text only breaks ties: "кот", "як", "ай" sorts to "ай", "як",
        // "кот".
        if (a.size() != b.size()) return a.size() < b.size();
        return a < b;
    });
    return lines;
}

namespace {

const QString kBlank = QStringLiteral(" ");
const QString kTab = QStringLiteral("\t");
const QString kBreak = QStringLiteral("\r\n");

template <typename PerLine>
QString eachLine(const QString &text, PerLine change) {
    QStringList lines = platform::splitLines(text);
    // Applies `change` to every line and joins the results again.
    for (QString &line : lines) line = change(line);
    return platform::listText(lines);
}

template <typename OnLines>
QString allLines(const QString &text, OnLines change) {
    QStringList lines = platform::splitLines(text);
    // Hands the whole line list to `change`, for sorts, reversals and line removals.
    change(lines);
    return platform::listText(lines);
}

QString firstUpperEach(const QString &line) {
    QStringList pieces;
    // Empty pieces are kept, so a double blank survives the join unchanged.
    common::splitKeepingEmpty(kBlank, line, pieces);
    for (QString &piece : pieces) piece = common::capitalizeFirst(piece);
    return common::joinWith(kBlank, pieces);
}

QString collapseBlanks(QString line) {
    while (line.contains(QLatin1String("  "))) line = common::replaceAll(QStringLiteral("  "), kBlank, line);
    return line;
}

}  // namespace

QString applyListTool(ListTool tool, const QString &text) {
    switch (tool) {
    case ListTool::Upper: return platform::upper(text);
    case ListTool::Lower: return platform::lower(text);
    case ListTool::FirstUpper: return eachLine(text, [](const QString &l) { return common::capitalizeFirst(l); });
    case ListTool::FirstUpperEach: return eachLine(text, firstUpperEach);
    case ListTool::SortAlphabet: return allLines(text, [](QStringList &l) { common::sortOrdinal(l); });
    case ListTool::SortLength: return allLines(text, [](QStringList &l) { l = sortByLength(l); });
    case ListTool::Reverse: return allLines(text, [](QStringList &l) { std::reverse(l.begin(), l.end()); });
    case ListTool::DeleteEmpty: return allLines(text, [](QStringList &l) { common::removeEmptyLines(l); });
    case ListTool::DeleteRepeats: return allLines(text, [](QStringList &l) { common::removeAdjacentDuplicates(l); });
    case ListTool::Trim: return eachLine(text, [](const QString &l) { return common::trimControls(l); });
    case ListTool::CollapseBlanks: return eachLine(text, collapseBlanks);
    // The four replacement tools work on the whole text, so the end of the text stays as it was:
    // "a,b" becomes "a\r\nb".
    case ListTool::TabsToBlanks: return common::replaceAll(kTab, kBlank, text);
    case ListTool::TabsToBreaks: return common::replaceAll(kTab, kBreak, text);
    case ListTool::CommasToBreaks: return common::replaceAll(QStringLiteral(","), kBreak, text);
    case ListTool::SemicolonsToBreaks: return common::replaceAll(QStringLiteral(";"), kBreak, text);
    case ListTool::OneWordPerLine:
        return allLines(text, [](QStringList &lines) {
            QStringList out, pieces;
            for (const QString &line : std::as_const(lines)) {
                common::splitKeepingEmpty(kBlank, line, pieces);
                out += pieces;
            }
            lines = out;
        });
    case ListTool::FirstWordOnly:
        return eachLine(text, [](const QString &l) {
            // Tabs become blanks first, so a TAB also ends the first word: "кот\tпёс рыжий" gives
            // "кот".
            return common::fieldAt(0, common::replaceAll(kTab, kBlank, l), kBlank);
        });
    case ListTool::CutAfterTab:
        return eachLine(text, [](const QString &l) { return common::fieldAt(0, l, kTab); });
    case ListTool::RemoveRound: return eachLine(text, [](const QString &l) { return removeBracketed(l, u'(', u')'); });
    case ListTool::RemoveSquare: return eachLine(text, [](const QString &l) { return removeBracketed(l, u'[', u']'); });
    case ListTool::RemoveCurly: return eachLine(text, [](const QString &l) { return removeBracketed(l, u'{', u'}'); });
    case ListTool::RemoveAngle: return eachLine(text, [](const QString &l) { return removeBracketed(l, u'<', u'>'); });
    }
    // Reached only for a value outside the enum, and then the text is returned unchanged.
    return text;
}

}  // namespace marlowick
