#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Thematic word lists: text files under the folder "teamfilter" beside the
// program, any depth, one entry per line, read as UTF-8 (byte-order mark
// optional; CR LF, LF or CR). For merging, an entry is the text before the
// first TAB of its line (what follows is a note); removal compares whole
// lines.
//
// List names: the path below "teamfilter/" with every ".txt" taken out, so
//   teamfilter/Погода.txt          -> "Погода"
//   teamfilter/Природа/Деревья.txt -> "Природа/Деревья"
//   teamfilter/notes.doc           -> "notes.doc"
// Every list keeps its real path as well: "Цвета.TXT" and "a.txt.bak" (named
// "Цвета.TXT" and "a.bak") open and save their own files.
//
// And the thematic list editor's twenty-two text tools, as plain functions
// over the memo's text (CR LF breaks). The per-line tools, the sorts, the
// reverse and the line removals give every resulting line followed by CR LF;
// the whole-text tools replace inside the text and leave its end as it was.
namespace marlowick {

struct ThematicList {
    QString name;  // as listed
    QString path;  // the file itself
};

// The lists under curPath/teamfilter: the files of a folder (sorted by name)
// before its sub-folders, depth first. A missing folder gives none.
QList<ThematicList> findThematicLists(const QString &curPath);

// The lines of a list file. False when it cannot be read.
bool readThematicList(const QString &path, QStringList *lines, QString *error = nullptr);

// The composer's working set from its memo text: lower-cased lines, sorted
// ordinally, without repeats and empty lines.
QStringList workingSet(const QString &memoText);

// The working set with the entries (text before the first TAB, lower-cased)
// of every given list added: the sorted union without repeats and empties.
QStringList mergeLists(const QString &memoText, const QList<QStringList> &lists);

// The working set with every whole lower-cased line of the given lists taken
// out once (a line "пёс<TAB>заметка" takes out no "пёс").
QStringList removeLists(const QString &memoText, const QList<QStringList> &lists);

// Bytes of a list saved by the editor: a UTF-8 byte-order mark, then the text
// with every line break (CR LF, LF or CR) written as CR LF, nothing added:
// "кот\nпёс" gives EF BB BF "кот\r\nпёс".
QByteArray encodeThematicList(const QString &text);

// The editor's tools, in menu order.
enum class ListTool {
    Upper,               // "ВЕРХНИЙ РЕГИСТР"
    Lower,               // "нижний регистр"
    FirstUpper,          // "Первая заглавная": per line
    FirstUpperEach,      // "Первые Заглавные": every blank-separated piece
    SortAlphabet,        // "Сортировать по алфавиту" (ordinal)
    SortLength,          // "Сортировать по длине строки" (equal lengths by text)
    Reverse,             // "Обратный порядок"
    DeleteEmpty,         // "Удалить пустые строки" (lines of blanks stay)
    DeleteRepeats,       // "Удалить повторяющиеся строки" (adjacent, and leading empties)
    Trim,                // "Удалить пробелы в начале и в конце строки"
    CollapseBlanks,      // "Удалить многочисленные пробелы"
    TabsToBlanks,        // "Заменить табуляции на пробелы"
    TabsToBreaks,        // "Заменить табуляции на перевод строки"
    CommasToBreaks,      // "Заменить запятые на перевод строки"
    SemicolonsToBreaks,  // "Заменить точки с запятыми на переводы строки"
    OneWordPerLine,      // "По одному слову в строке" (empty pieces become empty lines)
    FirstWordOnly,       // "Оставить только первое слово в строке"
    CutAfterTab,         // "Удалить остаток строки после табуляции"
    RemoveRound,         // "Удалить (круглые скобки и их содержимое)"
    RemoveSquare,        // "Удалить [квадратные скобки и их содержимое]"
    RemoveCurly,         // "Удалить {фигурные скобки и их содержимое}"
    RemoveAngle,         // "Удалить <теги и их содержимое>"
};
constexpr int kListToolCount = 22;

QString applyListTool(ListTool tool, const QString &text);

// Bracket removal on one line: the opening character stops copying, the
// closing one starts it again, both are dropped; no nesting count, so
// "a (b (c) d) e" gives "a  d e", and a stray closing character is dropped.
QString removeBracketed(const QString &line, QChar open, QChar close);

// Lines by length, shortest first, equal lengths in ordinal text order.
QStringList sortByLength(QStringList lines);

}  // namespace marlowick
