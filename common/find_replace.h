#pragma once
#include <QString>

// Find and replace with the options of the find dialogs (direction, match
// case, whole word), and the repair of hard line breaks inside paragraphs.
// Positions are 1-based; without match case both sides are upper-cased one
// character at a time; a whole word is bounded by isDelimiter characters or
// the ends of the text.
namespace common {

// Circular search for `what` in `text` from the caret `start` (0-based, the
// control's selection start), wrapping round the text. Returns the 1-based
// position of the occurrence found, or -1 (also for an empty `what`).
//
// Down tests start + 1, start + 2, ... round to start. When the current
// selection (`selectionLength` characters from the caret) is itself an
// occurrence of `what`, it is passed over, so pressing "find next" again
// advances: in "мама мыла раму" a search for "ма" from caret 0 with nothing
// selected gives 1; with 1..2 selected (caret 0, length 2) it gives 3; with
// 3..4 selected (caret 2) it wraps to 1.
// Up tests start, start - 1, ... round to start + 1 (the position right after
// the caret, so the current selection comes last).
int findPos(const QString &text, const QString &what, int start, bool down, bool matchCase,
            bool wholeWord, int selectionLength = 0);

// Replaces every occurrence, left to right and without overlaps, and sets
// `count` to the number of replacements. An empty `what` changes nothing.
QString replaceOccurrences(const QString &text, const QString &what, const QString &replacement,
                   bool matchCase, bool wholeWord, int &count);

// The number of CR characters among the first k characters of the text (all
// of them when k exceeds its length): converts between string offsets and
// the positions of controls that count a line break as one character.
int countCarriageReturns(const QString &text, int k);

// Joins the hard-wrapped lines of a paragraph into one line. Trailing blanks
// and control characters are cut from every line; an empty line, a line
// that begins with a blank or TAB, and the line after one ending in ".", "?"
// or "!" start a new line; any other line is appended to the previous one
// after a blank. Every line of the result is followed by CR LF:
//   "Он шёл\r\nпо улице.\r\nДождь\r\n" -> "Он шёл по улице.\r\nДождь\r\n"
QString joinWrappedLines(const QString &text);

}  // namespace common
