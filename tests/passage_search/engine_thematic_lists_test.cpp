// Thematic lists: names and paths under teamfilter, merge and remove, the
// editor's save bytes and its twenty-two tools.
#include "passage_search/engine/thematic_lists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/file_fixture.h"

using namespace marlowick;

namespace {

using test_support::readBytes;
using test_support::writeBytes;

// Appends CR LF after every line, the last one included, so {"a", "b"} gives "a\r\nb\r\n", the
// shape the line tools return.
QString lines(std::initializer_list<const char *> list) {
    QString out;
    for (const char *line : list) out += QString::fromUtf8(line) + "\r\n";
    return out;
}

// ---- names ----------------------------------------------------------------

TEST(ThematicLists, NamesAndPaths) {
    QTemporaryDir program;
    const QString folder = program.filePath("teamfilter");
    // Files of every kind: a .txt with the mark, a .doc, one in a sub-folder, a Cyrillic name with
    // an upper-case .TXT, and a backup named a.txt.bak.
    writeBytes(folder + "/a.txt", "\xEF\xBB\xBF" "x\r\n");
    writeBytes(folder + "/c.doc", "y");
    writeBytes(folder + "/sub/b.txt", "z\n");
    writeBytes(folder + "/Цвета.TXT", "красный\n");
    writeBytes(folder + "/a.txt.bak", "old\n");

    const QList<ThematicList> found = findThematicLists(program.path());
    QStringList names, paths;
    for (const ThematicList &l : found) {
        names.append(l.name);
        paths.append(l.path);
    }
    // The files of a folder, sorted by name, before its sub-folders.
    EXPECT_EQ(names, QStringList({"a", "a.bak", "c.doc", "Цвета.TXT", "sub/b"}));
    // Every file is listed whatever its extension and its path stays as found. The names above
    // lose a lower-case ".txt" even in mid-name (a.txt.bak becomes a.bak), keep ".TXT", and carry
    // the sub-folder as "sub/b".
    EXPECT_EQ(paths, QStringList({folder + "/a.txt", folder + "/a.txt.bak", folder + "/c.doc",
                                  folder + "/Цвета.TXT", folder + "/sub/b.txt"}));
}

TEST(ThematicLists, MissingFolderGivesNoLists) {
    QTemporaryDir program;
    EXPECT_TRUE(findThematicLists(program.path()).isEmpty());
    // A program folder without teamfilter and a program folder that does not exist both give an
    // empty list.
    EXPECT_TRUE(findThematicLists(program.filePath("gone")).isEmpty());
}

TEST(ThematicLists, ReadsUtf8WithOrWithoutMarkAndAnyBreaks) {
    QTemporaryDir dir;
    const std::pair<const char *, QByteArray> files[] = {
        {"bom.txt", "\xEF\xBB\xBF" "кот\r\nпёс\tзаметка\r\n"},
        {"lf.txt", "кот\nпёс\tзаметка"},
        {"cr.txt", "кот\rпёс\tзаметка\r"},
    };
    for (const auto &[name, bytes] : files) {
        writeBytes(dir.filePath(name), bytes);
        QStringList read;
        ASSERT_TRUE(readThematicList(dir.filePath(name), &read)) << name;
        // All three variants read the same: the mark is dropped, and CR LF, LF and a lone CR each
        // count as a break. A trailing break adds no empty line, and the TAB note stays in its
        // line.
        EXPECT_EQ(read, QStringList({"кот", "пёс\tзаметка"})) << name;
    }
    QStringList read = {"unchanged"};
    QString error;
    EXPECT_FALSE(readThematicList(dir.filePath("missing.txt"), &read, &error));
    EXPECT_FALSE(error.isEmpty());
}

// ---- merge and remove -----------------------------------------------------

TEST(ThematicLists, MergeAndRemove) {
    const QList<QStringList> animals = {{"Кот", "кот", "пёс\tзаметка"}};
    const QStringList merged = mergeLists(QString(), animals);
    // "Кот" and "кот" fold into one lower-case entry, and "пёс\tzаметка" contributes only its part
    // before the TAB.
    EXPECT_EQ(merged, QStringList({"кот", "пёс"}));
    // Removal compares whole lines: the line with a note takes nothing out.
    EXPECT_EQ(removeLists(lines({"кот", "пёс"}), animals), QStringList({"пёс"}));
    // With no lists, the current text is still lower-cased, sorted and deduplicated, and its
    // trailing break yields no empty entry.
    EXPECT_EQ(mergeLists("Б\nа\n", {}), QStringList({"а", "б"}));
}

TEST(ThematicLists, MergeIsTheSortedLowerCaseUnion) {
    // Empty lines are dropped, whether in the text or in the lists; "Дом", "дом", "ДОМ" and
    // "дом\tздание" all become one "дом".
    const QList<QStringList> lists = {{"Ёж", "", "яблоко", "  "}, {"дом\tздание", "ДОМ", "ёж"}};
    // Ordinal order puts "ё" after "я"; a line of blanks is an entry.
    EXPECT_EQ(mergeLists("Дом\r\n\r\nдом\r\nкот", lists),
              QStringList({"  ", "дом", "кот", "яблоко", "ёж"}));
}

TEST(ThematicLists, RemoveTakesOutOneEntryPerLine) {
    // Matching ignores case, so "Кот" takes out both "кот" and "КОТ". A list word given twice, or
    // one absent from the text such as "слон", changes nothing more.
    EXPECT_EQ(removeLists("кот\r\nпёс\r\nКОТ\r\nдом", {{"Кот"}, {"дом", "дом", "слон"}}),
              QStringList({"пёс"}));
    // An empty list entry removes nothing, and "котик" does not take out "кот": lines are matched
    // whole.
    EXPECT_EQ(removeLists("кот", {{"", "котик"}}), QStringList({"кот"}));
}

TEST(ThematicLists, WorkingSet) {
    EXPECT_EQ(workingSet("Б\r\nа\r\n\r\nб\r\nА"), QStringList({"а", "б"}));
    EXPECT_TRUE(workingSet(QString()).isEmpty());
}

// ---- saving ---------------------------------------------------------------

TEST(ThematicLists, SaveBytes) {
    // The mark always leads. LF and a lone CR become CR LF, existing CR LF pairs stay, and no
    // break is added at the end, so "x\ry\r\n\n" gives "x\r\ny\r\n\r\n".
    const std::pair<QString, QByteArray> cases[] = {
        {"кот\nпёс", "\xEF\xBB\xBF\xD0\xBA\xD0\xBE\xD1\x82\r\n\xD0\xBF\xD1\x91\xD1\x81"},
        {"x\ny", "\xEF\xBB\xBFx\r\ny"},
        {"x\r\ny\r\n", "\xEF\xBB\xBFx\r\ny\r\n"},
        {"x\ry\r\n\n", "\xEF\xBB\xBFx\r\ny\r\n\r\n"},
        {"", "\xEF\xBB\xBF"},
    };
    for (const auto &[text, bytes] : cases) EXPECT_EQ(encodeThematicList(text), bytes) << text.toStdString();
    // The sort tool ends its output with CR LF, so the saved bytes end with it too.
    EXPECT_EQ(encodeThematicList(applyListTool(ListTool::SortAlphabet, "пёс\nкот")),
              QByteArray("\xEF\xBB\xBF") + QString("кот\r\nпёс\r\n").toUtf8());
}

// ---- tools ----------------------------------------------------------------

TEST(ThematicLists, Tools) {
    struct Case {
        ListTool tool;
        QString in;
        QString out;
    };
    // Upper, Lower and the character replacements (TABs, commas, semicolons) keep the input's own
    // breaks and add none at the end. The other tools rebuild the text as lines, each ended by CR
    // LF, and an empty input stays empty.
    const Case cases[] = {
        {ListTool::Upper, "ёж\tкот\nx", "ЁЖ\tКОТ\nX"},
        {ListTool::Lower, "ЁЖ Кот\r\nX", "ёж кот\r\nx"},
        {ListTool::FirstUpper, "иван ПЕТРОВ\nа", lines({"Иван петров", "А"})},
        {ListTool::FirstUpperEach, "иван  петров\tсидоров", lines({"Иван  Петров\tсидоров"})},
        {ListTool::SortAlphabet, "пёс\nкот\nёж\nя\nКот", lines({"Кот", "кот", "пёс", "я", "ёж"})},
        {ListTool::SortLength, "кот\r\nа\r\nбб\r\nаб\r\n", lines({"а", "аб", "бб", "кот"})},
        {ListTool::Reverse, "a\nb\nc\n", lines({"c", "b", "a"})},
        {ListTool::DeleteEmpty, "a\n\n  \nb\n\n", lines({"a", "  ", "b"})},
        {ListTool::DeleteRepeats, "a\nb\na", lines({"a", "b", "a"})},
        {ListTool::DeleteRepeats, "a\na\nb", lines({"a", "b"})},
        {ListTool::DeleteRepeats, "\n\na\n\nb", lines({"a", "", "b"})},
        {ListTool::Trim, " \t a b \x01\n  ", lines({"a b", ""})},
        {ListTool::CollapseBlanks, "a     b\t\t c", lines({"a b\t\t c"})},
        {ListTool::TabsToBlanks, "a\tb\t\r\n", "a b \r\n"},
        {ListTool::TabsToBreaks, "a\tb", "a\r\nb"},
        {ListTool::CommasToBreaks, "a,b,\r\nc", "a\r\nb\r\n\r\nc"},
        {ListTool::SemicolonsToBreaks, "a;b", "a\r\nb"},
        {ListTool::OneWordPerLine, "a  b\nc", lines({"a", "", "b", "c"})},
        {ListTool::FirstWordOnly, " кот пёс\nкот\tпёс\nслон", lines({"", "кот", "слон"})},
        {ListTool::CutAfterTab, "кот\tзаметка\tещё\nпёс", lines({"кот", "пёс"})},
        {ListTool::RemoveRound, "слово (примечание) слово2", lines({"слово  слово2"})},
        {ListTool::RemoveRound, "a (b (c) d) e", lines({"a  d e"})},
        {ListTool::RemoveRound, "a) b [c] {d} <e> (f\ng)", lines({"a b [c] {d} <e> ", "g"})},
        {ListTool::RemoveSquare, "a (b) [c] {d} <e>", lines({"a (b)  {d} <e>"})},
        {ListTool::RemoveCurly, "a (b) [c] {d} <e>", lines({"a (b) [c]  <e>"})},
        {ListTool::RemoveAngle, "a (b) [c] {d} <e>", lines({"a (b) [c] {d} "})},
        {ListTool::Reverse, "", ""},
        {ListTool::Upper, "", ""},
    };
    // Sorting is ordinal ("Кот" before "кот", "ё" after "я"), and ties in length go
    // alphabetically. DeleteRepeats drops only adjacent repeats, and CollapseBlanks leaves TABs
    // alone. FirstWordOnly and CutAfterTab stop at a TAB, and a leading blank gives an empty first
    // word. RemoveRound deletes a bracket together with its text but not the blanks around it. It
    // also deletes a ")" with no open "(", so "a (b (c) d) e" becomes "a  d e".
    for (const Case &c : cases)
        EXPECT_EQ(applyListTool(c.tool, c.in), c.out) << int(c.tool) << " " << c.in.toStdString();
}

TEST(ThematicLists, SortByLengthUsesTheWholeLength) {
    // Lengths 3, 12, 100 and 1000 come out in the numeric order of their full character counts.
    const QString twelve(12, u'б'), three(3, u'в'), hundred(100, u'а'), thousand(1000, u'г'), five(5, u'д');
    EXPECT_EQ(sortByLength({twelve, three, hundred}), QStringList({three, twelve, hundred}));
    EXPECT_EQ(sortByLength({thousand, five, hundred}), QStringList({five, hundred, thousand}));
}

TEST(ThematicLists, EveryToolHasAnEntry) {
    // The menu is built from this enumeration: the count must stay in step.
    EXPECT_EQ(int(ListTool::RemoveAngle) + 1, kListToolCount);
}

}  // namespace

// A thematic list that is a FIFO, or a link to a device, is refused at once
// instead of blocking or reading for ever.
TEST(ThematicLists, AFifoOrADeviceIsNoList) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pipe = dir.filePath("pipe.txt");
    // A named pipe with no writer, given a .txt name so that only its file type sets it apart.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // QFile::link makes a symbolic link, so this path has to be refused because of what it points
    // to.
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.txt")));
    for (const QString &path : {pipe, dir.filePath("zero.txt")}) {
        QStringList read{"old"};
        QString error;
        EXPECT_FALSE(readThematicList(path, &read, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}
