// Picture tag lines, their insertion into the story's lines, the caret moves
// between lines, phrases and tags, and the Ctrl/Shift+F keys.

#include <gtest/gtest.h>

#include <QString>

#include "illustration/engine/picture_tags.h"

using namespace brindleton;

namespace {

// Expected tag line for Ann's first picture. Its source is relative to the library's parent
// folder, and title and alt both carry the name; every insertion case below inserts it.
const QString kAnn = QStringLiteral("<ACTOR src='actors/Ann/ann1.jpg' title='Ann' alt='Ann'>");

// Compares as std::string so that gtest can print both texts of a failed comparison.
std::string s(const QString &text) { return text.toStdString(); }

}  // namespace

// pictureTagLineFor takes the full picture path and the library folder. Because lib ends in
// "actors/", lib + "Ann/ann1.jpg" becomes src 'actors/Ann/ann1.jpg', so the library folder's own
// name stays in front of the relative path.
TEST(PictureTagLine, IsWrittenExactlyAndUnescaped) {
    const QString lib = QStringLiteral("/home/me/stories/actors/");
    EXPECT_EQ(s(pictureTagLineFor("Ann", lib + "Ann/ann1.jpg", lib)), s(kAnn));
    // The placeholder in the library root keeps its place under "actors/", while title and alt
    // take the character's name, here Bob.
    EXPECT_EQ(s(pictureTagLineFor("Bob", lib + "unknown.jpg", lib)),
              "<ACTOR src='actors/unknown.jpg' title='Bob' alt='Bob'>");
    // Cyrillic names, spaces and an upper-case extension all pass through unchanged.
    EXPECT_EQ(s(pictureTagLineFor("Анна Мария", lib + "Анна Мария/в саду.PNG", lib)),
              s(QStringLiteral("<ACTOR src='actors/Анна Мария/в саду.PNG' title='Анна Мария' alt='Анна Мария'>")));
    // A quote in a name is carried as it is: the tag is a stored format.
    EXPECT_EQ(s(pictureTagLine("actors/O'Neil/a.gif", "O'Neil")),
              "<ACTOR src='actors/O'Neil/a.gif' title='O'Neil' alt='O'Neil'>");
    // Only the library's own placeholder counts as the placeholder.
    EXPECT_EQ(s(pictureTagSource("Bob", lib + "Bob/unknown.jpg", lib)), "actors/Bob/unknown.jpg");
}

// One insertion case. caret is an index into text, before and after ask for an empty line above
// and below the tag, and lineNum is the zero-based line where the inserted lines begin.
struct InsertCase {
    const char *name;
    QString text;
    int caret;
    bool before, after;
    QString expected;
    int lineNum;
};

TEST(InsertTagLine, PutsTheTagBeforeTheCaretLineOrReplacesANearTag) {
    const QString t = kAnn;
    const QString old = QStringLiteral("<ACTOR src='actors/Bob/b.jpg' title='Bob' alt='Bob'>");
    // In these cases a tag on the caret's line or up to two lines above or below it is replaced
    // together with the empty lines framing it, and it is matched in any letter case. A tag three
    // lines above stays, and the new block then goes before the caret's line. A tag that ends the
    // text without a break still gets breaks after the new block.
    const InsertCase cases[] = {
        {"caret at the start of the second line", "a\r\nb\r\n", 3, true, true,
         "a\r\n\r\n" + t + "\r\n\r\nb\r\n", 1},
        {"empty memo", "", 0, true, true, "\r\n" + t + "\r\n\r\n", 0},
        {"empty memo, no empty lines", "", 0, false, false, t + "\r\n", 0},
        {"no empty lines", "a\r\nb", 0, false, false, t + "\r\na\r\nb", 0},
        {"only the line before", "a\r\nb", 3, true, false, "a\r\n\r\n" + t + "\r\nb", 1},
        {"caret on the empty last line", "a\r\n", 3, false, false, "a\r\n" + t + "\r\n", 1},
        {"tag two lines above the caret", "x\r\n\r\n" + old + "\r\n\r\ny\r\n", int(old.size()) + 9,
         true, true, "x\r\n\r\n" + t + "\r\n\r\ny\r\n", 1},
        {"caret on the tag framed by empty lines", "x\r\n\r\n" + old + "\r\n\r\ny", 5, true, true,
         "x\r\n\r\n" + t + "\r\n\r\ny", 1},
        {"framed tag replaced without empty lines", "x\r\n\r\n" + old + "\r\n\r\ny", 5, false, false,
         "x\r\n" + t + "\r\ny", 1},
        {"tag on the next line", "a\r\n" + old + "\r\nb", 0, true, true,
         "a\r\n\r\n" + t + "\r\n\r\nb", 1},
        {"tag in lower case is replaced too", "a\r\n<actor src='x'>\r\nb", 0, false, false,
         "a\r\n" + t + "\r\nb", 1},
        {"tag three lines away stays", old + "\r\na\r\nb\r\ny\r\n", int(old.size()) + 8, true, true,
         old + "\r\na\r\nb\r\n\r\n" + t + "\r\n\r\ny\r\n", 3},
        {"tag as the last line without a break", "a\r\n\r\n" + old, 0, true, true,
         "a\r\n\r\n" + t + "\r\n\r\n", 1},
    };
    for (const InsertCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The braced pair passes the before and after flags as the insertion options.
        const TagInsertion r = insertTagLine(c.text, c.caret, t, {c.before, c.after});
        EXPECT_EQ(s(r.text), s(c.expected));
        EXPECT_EQ(r.lineNum, c.lineNum);
        // storedTag is the tag with a CRLF in front when before is set and one behind when after
        // is set. With both set it is "\r\n" + tag + "\r\n".
        QString stored = t;
        if (c.before) stored.prepend("\r\n");
        if (c.after) stored.append("\r\n");
        EXPECT_EQ(s(r.storedTag), s(stored));
        // The caret stands just after the inserted lines.
        EXPECT_EQ(s(r.text.mid(r.caret - stored.size() - 2, stored.size() + 2)), s(stored + "\r\n"));
        // The one replacement gives the same text.
        QString applied = c.text;
        // editStart, editRemoved and editInserted describe a single QString::replace that turns
        // the old text into the new one. A caller can therefore apply the whole change as one
        // edit.
        applied.replace(r.editStart, r.editRemoved, r.editInserted);
        EXPECT_EQ(s(applied), s(r.text));
    }
}

TEST(InsertTagLine, CaretOnTheLineBelowAReplacedTagStaysOnThatLine) {
    // x, "", <tag>, "", y with the caret at the start of y: the old tag and its
    // frame go, the new one comes with its own, and the caret is back before y.
    const QString old = QStringLiteral("<ACTOR src='actors/Bob/b.jpg' title='Bob' alt='Bob'>");
    const QString text = "x\r\n\r\n" + old + "\r\n\r\ny";
    // The caret starts on the 'y' below the framed old tag, and both empty lines are requested.
    const TagInsertion r = insertTagLine(text, int(text.indexOf('y')), kAnn, {true, true});
    EXPECT_EQ(s(r.text), s("x\r\n\r\n" + kAnn + "\r\n\r\ny"));
    // The caret is a position in the new text, so it follows the change in tag length and lands on
    // 'y' again.
    EXPECT_EQ(r.caret, r.text.indexOf('y'));
}

TEST(InsertTagLine, AReplacedTagTakesNoStoryTextWithIt) {
    const QString old = QStringLiteral("<ACTOR src='actors/Bob/b.jpg' title='Bob' alt='Bob'>");
    const QString said = QStringLiteral("Он вошёл в комнату и сел.");
    // Traced cases: with old + " " + said and the caret at 0, the tag and the one space after it
    // go, and said follows the new block as a line of its own. In "Он " + old + " сел." one of the
    // two spaces goes, giving "Он сел.". A tag with no closing '>' reaches to the end of its line.
    // A tag with only blanks around it leaves no line behind.
    const InsertCase cases[] = {
        {"tag and text on the caret's line", old + " " + said + "\r\n", 0, true, true,
         "\r\n" + kAnn + "\r\n\r\n" + said + "\r\n", 0},
        {"text before the tag", said + " " + old + "\r\n", 3, false, false,
         kAnn + "\r\n" + said + "\r\n", 0},
        {"tag in the middle, line above the caret", "x\r\nОн " + old + " сел.\r\ny", 8, false, false,
         "x\r\n" + kAnn + "\r\nОн сел.\r\ny", 1},
        {"an empty line above a tag with text goes", "x\r\n\r\n" + old + said + "\r\n\r\ny", 0, true, true,
         "x\r\n\r\n" + kAnn + "\r\n\r\n" + said + "\r\n\r\ny", 1},
        {"an unclosed tag is cut to the line's end", said + "<actor src='x'\r\ny", 0, false, false,
         kAnn + "\r\n" + said + "\r\ny", 0},
        {"blanks around a lone tag make no text", "x\r\n  " + old + "\t\r\ny", 3, false, false,
         "x\r\n" + kAnn + "\r\ny", 1},
    };
    for (const InsertCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Same call as in the insertion test; storedTag and the caret are not checked here.
        const TagInsertion r = insertTagLine(c.text, c.caret, kAnn, {c.before, c.after});
        EXPECT_EQ(s(r.text), s(c.expected));
        EXPECT_EQ(r.lineNum, c.lineNum);
        QString applied = c.text;
        applied.replace(r.editStart, r.editRemoved, r.editInserted);
        EXPECT_EQ(s(applied), s(r.text));
    }
}

// A phrase begins, after any leading spaces, tabs or line breaks, with a hyphen or an em dash
// (U+2014) followed by a space or tab. An en dash (U+2013) does not count, and neither does a dash
// at the very end, a dash directly before a letter or a dash after other text.
TEST(CheckPhraseBegin, DashAndBlankAfterLeadingBlanks) {
    const struct {
        const char16_t *text;
        bool phrase;
    } cases[] = {
        {u"- a", true},        {u"\u2014 a", true},   {u"\t\u2014 a", true}, {u"\r\n- Hi", true},
        {u"   - x", true},     {u"-\tx", true},       {u"-a", false},        {u"\u2013 a", false},
        {u"-", false},         {u"", false},          {u"a - b", false},     {u"\u2014\u0441\u043b", false},
    };
    for (const auto &c : cases) {
        // The cases have no names, so the failure message prints the input text.
        EXPECT_EQ(checkPhraseBegin(QStringView(c.text)), c.phrase) << QString::fromUtf16(c.text).toStdString();
    }
}

// A navigation target: start is where the caret goes, length is the length of the target's whole
// line, and line is its zero-based number.
struct NavCase {
    const char *name;
    NavigationCommand command;
    QString text;
    int caret;
    int start;   // -1: no target
    int length;
    int line;
};

TEST(Navigate, FindsTheTargetOrNothing) {
    const QString dialogue = QStringLiteral("ab\r\n- Hi\r\ncd\r\n");
    // "<actor a>" starts at 0 and "<actor b>" at 11; the text is 20 long.
    const QString tags = QStringLiteral("<actor a>\r\n<actor b>");
    const QString russian = QString::fromUtf8("Он вошёл.\r\n\r\n— Здравствуй.\r\n-слово\r\n\t— Да.\r\nКонец");
    // Russian: line starts 0, 11, 13, 28, 36, 44.
    const NavCase cases[] = {
        {"next phrase", NavigationCommand::NextPhrase, dialogue, 0, 4, 4, 1},
        {"next line", NavigationCommand::NextLine, dialogue, 0, 4, 4, 1},
        {"next line from the LF itself", NavigationCommand::NextLine, dialogue, 3, 4, 4, 1},
        {"next line: the final break is no target", NavigationCommand::NextLine, dialogue, 10, -1, 0, 0},
        {"previous line from the second line", NavigationCommand::PreviousLine, dialogue, 6, -1, 0, 0},
        {"previous line from the third line", NavigationCommand::PreviousLine, dialogue, 10, 4, 4, 1},
        {"previous phrase from the third line", NavigationCommand::PreviousPhrase, dialogue, 12, 4, 4, 1},
        {"previous phrase passes over its own line", NavigationCommand::PreviousPhrase, dialogue, 8, -1, 0, 0},
        {"next picture skips the tag under the caret", NavigationCommand::NextPicture, tags, 0, 11, 9, 1},
        {"next picture: none after the last", NavigationCommand::NextPicture, tags, 11, -1, 0, 0},
        {"next picture: a tag 1..6 after the caret is passed", NavigationCommand::NextPicture,
         "x <ACTOR a>", 0, -1, 0, 0},
        {"next picture in the middle of a line", NavigationCommand::NextPicture,
         "0123456789 <Actor x> tail\r\nz", 0, 11, 25, 0},
        {"previous picture", NavigationCommand::PreviousPicture, tags, 20, 11, 9, 1},
        {"previous picture: at least 8 back", NavigationCommand::PreviousPicture, tags, 18, 0, 9, 0},
        {"previous picture: none", NavigationCommand::PreviousPicture, tags, 7, -1, 0, 0},
        {"empty text", NavigationCommand::NextLine, "", 0, -1, 0, 0},
        {"an empty line before a dialogue line is a phrase start", NavigationCommand::NextPhrase,
         russian, 0, 11, 0, 1},
        {"then the dialogue line itself", NavigationCommand::NextPhrase, russian, 11, 13, 13, 2},
        {"a hyphen before a letter is no phrase; a TAB and a dash is", NavigationCommand::NextPhrase,
         russian, 13, 36, 6, 4},
        {"previous phrase back from the last line", NavigationCommand::PreviousPhrase, russian, 40,
         13, 13, 2},
    };
    for (const NavCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto to = navigate(c.command, c.text, c.caret);
        if (c.start < 0) {
            EXPECT_FALSE(to.has_value());
            continue;
        }
        ASSERT_TRUE(to.has_value());
        EXPECT_EQ(to->start, c.start);
        EXPECT_EQ(to->length, c.length);
        EXPECT_EQ(to->line, c.line);
    }
}

// Ctrl with F1 to F12 addresses characters and Shift alone addresses pictures, both with index key
// - 1. Ctrl+F12 with 12 characters inserts character 11, and Shift+F2 inserts picture 1. Adding
// Shift to Ctrl selects the character instead of inserting it. A key past the count, F13, F0 or no
// modifier gives None. Ctrl+Shift with too few characters does not fall through to the pictures,
// even when there are enough of them.
TEST(DecideFunctionKey, CtrlForCharactersShiftForPictures) {
    const struct {
        int key;
        bool ctrl, shift;
        int characters, pictures;
        FunctionKeyAction action;
        int index;
    } cases[] = {
        {3, true, false, 2, 5, FunctionKeyAction::None, 0},
        {1, true, true, 2, 5, FunctionKeyAction::SelectCharacter, 0},
        {1, true, false, 2, 5, FunctionKeyAction::InsertCharacter, 0},
        {12, true, false, 12, 0, FunctionKeyAction::InsertCharacter, 11},
        {2, false, true, 0, 3, FunctionKeyAction::InsertPicture, 1},
        {4, false, true, 2, 3, FunctionKeyAction::None, 0},
        {5, true, true, 2, 6, FunctionKeyAction::None, 0},   // Ctrl never falls through to pictures
        {1, false, false, 2, 5, FunctionKeyAction::None, 0},
        {13, true, false, 20, 20, FunctionKeyAction::None, 0},
        {0, false, true, 20, 20, FunctionKeyAction::None, 0},
    };
    for (const auto &c : cases) {
        const FunctionKeyDecision d = decideFunctionKey(c.key, c.ctrl, c.shift, c.characters, c.pictures);
        EXPECT_EQ(d.action, c.action) << "F" << c.key << " ctrl " << c.ctrl << " shift " << c.shift;
        // index has no meaning for None, so it is compared only when an action is expected.
        if (c.action != FunctionKeyAction::None) {
            EXPECT_EQ(d.index, c.index);
        }
    }
}
