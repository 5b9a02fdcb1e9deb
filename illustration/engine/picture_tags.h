#pragma once
#include <QString>
#include <QStringView>

#include <optional>

namespace brindleton {

// Picture tag lines in the story text, and the caret moves between lines,
// dialogue phrases and tags. Everything here is a plain function over the
// editor's text as the memo adapter gives it: CR LF line breaks, positions
// 0-based with a break counting two.

// ---------------------------------------------------------------- tag lines

// The line that marks where a picture of a character belongs. It is stored in
// the story files, so it is written exactly so, with nothing escaped:
//
//   pictureTagLine("actors/Ann/ann1.jpg", "Ann")
//     == "<ACTOR src='actors/Ann/ann1.jpg' title='Ann' alt='Ann'>"
QString pictureTagLine(const QString &source, const QString &characterName);

// The tag's source for a picture file of the library: "actors/unknown.jpg"
// when picture is the library's placeholder (picturePath + "unknown.jpg"),
// otherwise "actors/" + characterName + "/" + the picture's file name.
// picturePath is the library folder with its trailing "/" (".../actors/").
QString pictureTagSource(const QString &characterName, const QString &picture,
                         const QString &picturePath);

// Both at once, as the grids' double clicks and the Ctrl/Shift+F keys need it:
//
//   const QString tag = brindleton::pictureTagLineFor(
//       state.actors[i], state.lastActorPicture[i], state.picturePath);
QString pictureTagLineFor(const QString &characterName, const QString &picture,
                          const QString &picturePath);

// ---------------------------------------------------------------- insertion

struct TagInsertOptions {
    bool emptyLineBefore = true;   // "Добавлять пустую строку до изображения"
    bool emptyLineAfter = true;    // "Добавлять пустую строку после изображения"
};

// The result of putting a tag line into the text.
struct TagInsertion {
    QString text;           // the whole text afterwards
    // One replacement turns the old text into the new one: the editRemoved
    // positions from editStart give way to editInserted. Applying it through
    // the memo keeps the scroll position:
    //   memo.select(r.editStart, r.editRemoved); memo.replaceSelection(r.editInserted);
    int editStart = 0;
    int editRemoved = 0;
    QString editInserted;
    int caret = 0;          // where the caret stands afterwards: just after the inserted lines
    int lineNum = 0;        // the line the tag went before
    QString storedTag;      // the tag line with the CR LFs the options added; the window
                            // keeps it for the preview anchor (its length is the offset)
};

// Puts tagLine into the text as whole lines before the caret's line, replacing
// a tag line that stands near the caret:
// 1. the caret's line is the line holding selectionStart;
// 2. the first line (in the order caret line, -1, +1, -2, +2, within the text)
//    whose lower-cased text holds "<actor" is a tag line to replace: when it
//    holds nothing but the tag, it is deleted, then the empty line that
//    followed it; when it holds story text too, only its tags go (each from
//    "<actor" to the next ">") and the text stays on its line; then the empty
//    line that preceded it is deleted, and the new tag goes where it stood;
// 3. the options add a CR LF before and/or after the tag, so the empty lines
//    come back as configured.
// Lines are those of the old memo: "a\r\nb\r\n" holds "a", "b" and an empty
// last line where the caret can stand, but counts two lines. Examples (both
// options on, tag T):
//   "a\r\nb\r\n", caret at 3      -> "a\r\n\r\nT\r\n\r\nb\r\n"
//   ""                            -> "\r\nT\r\n\r\n"
//   x, "", <ACTOR old>, "", y with the caret on y -> x, "", T, "", y
//   "<ACTOR old> Он сел.", caret on it              -> "", T, "", "Он сел."
TagInsertion insertTagLine(const QString &text, int selectionStart, const QString &tagLine,
                           const TagInsertOptions &options);

// ---------------------------------------------------------------- navigation

// True when a line begins a dialogue phrase: after TABs become blanks and the
// leading characters up to code 32 (blanks, CR, LF) are dropped, the text
// starts with "- " or "— " (em dash). The navigation hands it the up to six
// characters after a line feed, so an empty line just before a dialogue line
// counts too.
bool checkPhraseBegin(QStringView text);

// Where a navigation command puts the selection: start at the target, length
// of the whole line holding it (even when the target is inside the line).
struct LineSelection {
    int start = 0;
    int length = 0;
    int line = 0;          // the line holding start (the window's current line)
};

enum class NavigationCommand {
    NextLine,         // F3
    PreviousLine,     // F4
    NextPhrase,       // F5
    PreviousPhrase,   // F6
    NextPicture,      // F7
    PreviousPicture,  // F8
};

// The selection a command moves to from selectionStart, or nothing when there
// is no target (the window then beeps and leaves the caret):
//
//   const auto to = brindleton::navigate(NavigationCommand::NextPhrase,
//                                          memo.text(), memo.selectionStart());
//   if (!to) { platform::beep(...); return; }
//   memo.select(to->start, to->length); memo.setFocus(); state.lineNum = to->line;
//
// Targets, with s the selection start and n the text length:
// - next line: after the first LF at k, s <= k < n-1;
// - previous line: after the second LF found going down from s-1 (so from
//   the second line there is none);
// - next / previous phrase: the same walks, stopping only where
//   checkPhraseBegin holds for the six characters after the LF (the previous
//   phrase passes over the first LF below s as the previous line does);
// - next picture: the first "<actor " (any case, with the blank) at p,
//   s+7 <= p < n-1, so the tag under the caret is passed over;
// - previous picture: the nearest "<actor " at p <= s-8.
std::optional<LineSelection> navigate(NavigationCommand command, QStringView text,
                                      int selectionStart);

// ---------------------------------------------------------------- F-keys

// What Ctrl+F1..F12 and Shift+F1..F12 do. Ctrl (with or without Shift) is for
// characters: Ctrl+Fn selects character n-1 and inserts its tag, Ctrl+Shift+Fn
// only selects it; beyond the character count nothing happens (Shift does not
// then fall through to the pictures). Shift+Fn alone selects picture n-1 of the
// current character and inserts its tag.
enum class FunctionKeyAction {
    None,               // not ours: let the key go on
    SelectCharacter,    // select character cell `index` (and load its pictures)
    InsertCharacter,    // the same, then insert as the character double click does
    InsertPicture,      // select picture cell `index`, insert as the picture double click does
};
struct FunctionKeyDecision {
    FunctionKeyAction action = FunctionKeyAction::None;
    int index = 0;
};
// functionKey is 1..12 for F1..F12 (anything else gives None).
FunctionKeyDecision decideFunctionKey(int functionKey, bool ctrl, bool shift,
                                      int characterCount, int pictureCount);

}  // namespace brindleton
