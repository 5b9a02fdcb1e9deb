#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

// The plot: an ordered list of event lines, held as text with CR LF between
// lines. A line break at the very end does not start a counted line, so ""
// has 0 lines and "a\r\n" has 1. Positions are 0-based offsets into that text
// (CR LF counts 2), as platform::MemoAdapter gives them.
namespace orbelline {

int lineCount(QStringView text);

// The index of the line that holds position pos. After a final line break
// this is lineCount(text): the empty tail that is not a counted line.
int lineIndexAt(QStringView text, int pos);
// The offset where line index starts (text.size() past the last line).
int lineStart(QStringView text, int index);
// Line index's text, "" for an index that is not a counted line.
QString lineAt(QStringView text, int index);

// The text with one line appended: the line and a CR LF when text is empty
// or ends with a line break, otherwise a CR LF and then the line (the text
// still ends without a break).
//   appendLine("", "a") == "a\r\n";   appendLine("a", "b") == "a\r\nb"
QString appendLine(const QString &text, const QString &line);
// What appending the lines one after another adds at the end of a text, in
// one piece. Only the end of the text matters: atLineStart tells whether it
// is empty or ends with a line break.
//   appendedLines(true, {"a", "b"})  == "a\r\nb\r\n"
//   appendedLines(false, {"a", "b"}) == "\r\na\r\nb"
//   appendedLines(false, {"", "b"})  == "\r\nb\r\n"   (the empty line ends with the break)
QString appendedLines(bool atLineStart, const QStringList &lines);

// CR, LF and CR LF all become CR LF.
QString normaliseLineBreaks(QStringView text);

// The six commands on the line under the caret.
enum class LineCommand { Delete, Duplicate, Up, Down, ToStart, ToEnd };

// The result of a line command: the new text and, for the moves, the moved
// line's text to select (from its start, line break excluded).
struct LineEdit {
    bool changed = false;
    QString text;
    bool select = false;
    int selectionStart = 0;
    int selectionLength = 0;
    int caret = 0;       // where the caret goes when nothing is selected
};

// Applies command to line `current`. Nothing happens with fewer than 2 lines
// or when current is not a counted line (the caret after the final break).
// The text keeps its final line break, or its lack of one.
//   "1\r\n2\r\n3\r\n", current 2, ToStart -> "3\r\n1\r\n2\r\n", "3" selected
//   "1\r\n2\r\n3\r\n", current 1, Duplicate -> "1\r\n2\r\n2\r\n3\r\n"
// "Выше" on the first line and "Ниже" on the last change nothing; "В начало"
// on the first line (and "В конец" on the last) only select it.
LineEdit applyLineCommand(const QString &text, int current, LineCommand command);

// The text with line index replaced by replacement; unchanged when index is
// not a counted line.
QString replaceLine(const QString &text, int index, const QString &replacement);

}  // namespace orbelline
