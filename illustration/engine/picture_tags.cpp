#include "illustration/engine/picture_tags.h"

#include <QList>

#include <algorithm>

#include "common/folders.h"

namespace brindleton {

namespace {

// The lines of the old edit control: a line ends at each LF (its CR, when
// there is one, belongs to the break), and there is always one more line than
// breaks, so "a\r\n" holds "a" and an empty last line. The memo's line list
// shows the same lines but does not count an empty last one.
class EditLines {
public:
    explicit EditLines(QString text) : text_(std::move(text)) { index(); }

    const QString &text() const { return text_; }
    int editCount() const { return int(starts_.size()); }
    int count() const { return lineLength(editCount() - 1) == 0 ? editCount() - 1 : editCount(); }
    int start(int line) const { return starts_[line]; }
    int lineLength(int line) const {
        if (line < 0 || line >= editCount()) return 0;
        const int begin = starts_[line];
        if (line + 1 < editCount()) {
            const int lf = starts_[line + 1] - 1;
            return (lf > begin && text_[lf - 1] == u'\r') ? lf - 1 - begin : lf - begin;
        }
        return int(text_.size()) - begin;
    }
    QString line(int i) const {
        if (i < 0 || i >= editCount()) return QString();
        return text_.mid(starts_[i], lineLength(i));
    }
    bool isEmpty(int i) const { return lineLength(i) == 0; }
    int lineOf(int position) const {
        return int(std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin()) - 1;
    }

    // The memo's line delete: from the line's start to the next line's start,
    // or only the text of the last line.
    void remove(int i) {
        if (i < 0 || i >= editCount()) return;
        const int begin = starts_[i];
        const int end = i + 1 < editCount() ? starts_[i + 1] : begin + lineLength(i);
        text_.remove(begin, end - begin);
        caret_ = begin;
        index();
    }

    // The memo's line insert: s + CR LF at the start of line i; past the last
    // line, CR LF + s after a last line that is not empty; else nothing.
    void insert(int i, const QString &s) {
        QString piece;
        int at = 0;
        if (i >= 0 && i < editCount()) {
            at = starts_[i];
            piece = s + QStringLiteral("\r\n");
        } else if (i - 1 >= 0 && i - 1 < editCount() && !isEmpty(i - 1)) {
            at = starts_[i - 1] + lineLength(i - 1);
            piece = QStringLiteral("\r\n") + s;
        } else {
            return;
        }
        text_.insert(at, piece);
        caret_ = at + int(piece.size());
        index();
    }

    // Replaces the text of line i (its break stays).
    void setLine(int i, const QString &s) {
        if (i < 0 || i >= editCount()) return;
        text_.replace(starts_[i], lineLength(i), s);
        index();
    }

    int caret() const { return caret_; }
    void setCaret(int caret) { caret_ = caret; }

private:
    void index() {
        starts_.clear();
        starts_.append(0);
        for (qsizetype p = text_.indexOf(u'\n'); p >= 0; p = text_.indexOf(u'\n', p + 1))
            starts_.append(int(p + 1));
    }

    QString text_;
    QList<int> starts_;
    int caret_ = 0;
};

bool containsTag(const QString &line) {
    return line.contains(QStringLiteral("<actor"), Qt::CaseInsensitive);
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

// The line without its picture tags (each from "<actor" to the next ">", or to
// the line's end when none closes it), with the blanks that framed a tag
// dropped: "Он <ACTOR src='a'> сел." -> "Он сел.". Empty (or blanks only)
// when the line held nothing but tags.
QString textBesideTags(const QString &line) {
    QString rest;
    qsizetype from = 0;
    bool afterTag = false;
    for (qsizetype p = line.indexOf(QLatin1String("<actor"), 0, Qt::CaseInsensitive); p >= 0;
         p = line.indexOf(QLatin1String("<actor"), from, Qt::CaseInsensitive)) {
        QStringView piece = QStringView(line).mid(from, p - from);
        if (afterTag && (rest.isEmpty() || isBlank(rest.back())))
            while (!piece.isEmpty() && isBlank(piece.front())) piece = piece.mid(1);
        rest += piece;
        const qsizetype close = line.indexOf(u'>', p);
        from = close < 0 ? line.size() : close + 1;
        afterTag = true;
    }
    QStringView piece = QStringView(line).mid(from);
    if (afterTag && (rest.isEmpty() || isBlank(rest.back())))
        while (!piece.isEmpty() && isBlank(piece.front())) piece = piece.mid(1);
    rest += piece;
    if (from == line.size())
        while (!rest.isEmpty() && isBlank(rest.back())) rest.chop(1);
    return rest.trimmed().isEmpty() ? QString() : rest;
}

// True when the seven characters from p, lower-cased one by one, are "<actor ".
bool pictureTagAt(QStringView text, qsizetype p) {
    static const char16_t pattern[] = u"<actor ";
    if (p < 0 || p + 7 > text.size()) return false;
    for (int i = 0; i < 7; ++i) {
        if (text[p + i].toLower() != QChar(pattern[i])) return false;
    }
    return true;
}

int lineOfPosition(QStringView text, int position) {
    const int end = std::clamp(position, 0, int(text.size()));
    return int(text.left(end).count(u'\n'));
}

int lengthOfLineAt(QStringView text, int position) {
    int begin = position;
    while (begin > 0 && text[begin - 1] != u'\n') --begin;
    int end = position;
    while (end < text.size() && text[end] != u'\n') ++end;
    if (end > begin && end < text.size() && text[end - 1] == u'\r') --end;
    return end - begin;
}

LineSelection selectLineAt(QStringView text, int p) {
    return LineSelection{p, lengthOfLineAt(text, p), lineOfPosition(text, p)};
}

std::optional<LineSelection> forwardLine(QStringView text, int s, bool phrasesOnly) {
    const int n = int(text.size());
    for (int k = std::max(s, 0); k < n - 1; ++k) {
        if (text[k] != u'\n') continue;
        if (!phrasesOnly || checkPhraseBegin(text.mid(k + 1, 6))) return selectLineAt(text, k + 1);
    }
    return std::nullopt;
}

std::optional<LineSelection> backwardLine(QStringView text, int s, bool phrasesOnly) {
    bool passedFirst = false;
    for (int k = std::min(s, int(text.size())) - 1; k >= 0; --k) {
        if (text[k] != u'\n') continue;
        if (!passedFirst) {
            passedFirst = true;
            continue;
        }
        if (!phrasesOnly || checkPhraseBegin(text.mid(k + 1, 6))) return selectLineAt(text, k + 1);
    }
    return std::nullopt;
}

std::optional<LineSelection> forwardPicture(QStringView text, int s) {
    const qsizetype n = text.size();
    for (qsizetype p = std::max(s + 7, 0); p < n - 1; ++p) {
        if (text[p] == u'<' && pictureTagAt(text, p)) return selectLineAt(text, int(p));
    }
    return std::nullopt;
}

std::optional<LineSelection> backwardPicture(QStringView text, int s) {
    for (qsizetype p = std::min<qsizetype>(qsizetype(s) - 8, text.size() - 7); p >= 0; --p) {
        if (text[p] == u'<' && pictureTagAt(text, p)) return selectLineAt(text, int(p));
    }
    return std::nullopt;
}

}  // namespace

QString pictureTagLine(const QString &source, const QString &characterName) {
    return QStringLiteral("<ACTOR src='") + source + QStringLiteral("' title='") + characterName
           + QStringLiteral("' alt='") + characterName + QStringLiteral("'>");
}

QString pictureTagSource(const QString &characterName, const QString &picture,
                         const QString &picturePath) {
    if (picture == picturePath + QStringLiteral("unknown.jpg")) return QStringLiteral("actors/unknown.jpg");
    return QStringLiteral("actors/") + characterName + u'/' + common::fileNameOf(picture);
}

QString pictureTagLineFor(const QString &characterName, const QString &picture,
                          const QString &picturePath) {
    return pictureTagLine(pictureTagSource(characterName, picture, picturePath), characterName);
}

TagInsertion insertTagLine(const QString &text, int selectionStart, const QString &tagLine,
                           const TagInsertOptions &options) {
    EditLines lines(text);
    lines.setCaret(selectionStart);
    int lineNum = lines.lineOf(std::clamp(selectionStart, 0, int(text.size())));

    // A tag line at the caret or up to two lines away is replaced.
    const int count = lines.count();
    int found = -1;
    if (containsTag(lines.line(lineNum))) found = lineNum;
    else if (lineNum > 0 && containsTag(lines.line(lineNum - 1))) found = lineNum - 1;
    else if (lineNum < count - 1 && containsTag(lines.line(lineNum + 1))) found = lineNum + 1;
    else if (lineNum >= 2 && containsTag(lines.line(lineNum - 2))) found = lineNum - 2;
    else if (lineNum < count - 2 && containsTag(lines.line(lineNum + 2))) found = lineNum + 2;

    if (found >= 0) {
        const int t = found;
        const QString besideTag = textBesideTags(lines.line(t));
        lineNum = t;
        if (besideTag.isEmpty()) {
            // A tag line of its own goes with the empty line after it.
            lines.remove(t);
            if (t < lines.count() - 1 && lines.isEmpty(t)) lines.remove(t);
        } else {
            // Story text on the tag's line stays; only the tag goes.
            lines.setLine(t, besideTag);
        }
        if (t > 0 && lines.isEmpty(t - 1)) {
            lines.remove(t - 1);
            --lineNum;
        }
    }

    QString stored = tagLine;
    if (options.emptyLineBefore) stored = QStringLiteral("\r\n") + stored;
    if (options.emptyLineAfter) stored += QStringLiteral("\r\n");
    lines.insert(lineNum, stored);

    TagInsertion result;
    result.text = lines.text();
    result.caret = lines.caret();
    result.lineNum = lineNum;
    result.storedTag = stored;

    // The one replacement between the old and the new text.
    const qsizetype oldSize = text.size();
    const qsizetype newSize = result.text.size();
    const qsizetype shorter = std::min(oldSize, newSize);
    qsizetype prefix = 0;
    while (prefix < shorter && text[prefix] == result.text[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix
           && text[oldSize - 1 - suffix] == result.text[newSize - 1 - suffix])
        ++suffix;
    result.editStart = int(prefix);
    result.editRemoved = int(oldSize - prefix - suffix);
    result.editInserted = result.text.mid(prefix, newSize - prefix - suffix);
    return result;
}

bool checkPhraseBegin(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u'\t' || text[i].unicode() <= 0x20)) ++i;
    const QStringView rest = text.mid(i);
    return rest.startsWith(u"- ") || rest.startsWith(u"\u2014 ") || rest.startsWith(u"\u2014\t")
           || rest.startsWith(u"-\t");
}

std::optional<LineSelection> navigate(NavigationCommand command, QStringView text,
                                      int selectionStart) {
    switch (command) {
    case NavigationCommand::NextLine: return forwardLine(text, selectionStart, false);
    case NavigationCommand::PreviousLine: return backwardLine(text, selectionStart, false);
    case NavigationCommand::NextPhrase: return forwardLine(text, selectionStart, true);
    case NavigationCommand::PreviousPhrase: return backwardLine(text, selectionStart, true);
    case NavigationCommand::NextPicture: return forwardPicture(text, selectionStart);
    case NavigationCommand::PreviousPicture: return backwardPicture(text, selectionStart);
    }
    return std::nullopt;
}

FunctionKeyDecision decideFunctionKey(int functionKey, bool ctrl, bool shift, int characterCount,
                                      int pictureCount) {
    if (functionKey < 1 || functionKey > 12) return {};
    const int b = functionKey - 1;
    if (ctrl) {
        if (b >= characterCount) return {};
        return {shift ? FunctionKeyAction::SelectCharacter : FunctionKeyAction::InsertCharacter, b};
    }
    if (shift && b < pictureCount) return {FunctionKeyAction::InsertPicture, b};
    return {};
}

}  // namespace brindleton
