/*
 * Exercises the five word lists of the search-conditions tab: their counted captions, saving and
 * opening the four query lists as a .find file, the clear and compose buttons, and Find within the
 * list last entered. A saved query is UTF-8 after a byte-order mark, one "Kind<TAB>entry" line
 * with CRLF per trimmed, non-blank entry, in the order Require, Desire, Undesire, Exclude; the
 * ignored list is never written or replaced. File choices come from FakeDesktop::accept answers
 * queued in fileAnswers, one taken by each open or save; with none queued the dialog counts as
 * cancelled and nothing happens.
 */
#include "main_window_fixture.h"

#include "passage_search/engine/query_file.h"
#include "platform/ui/find_dialog.h"
#include "platform/ui/memo_adapter.h"
#include "tests/support/file_fixture.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <functional>

using namespace marlowick;
using platform::FakeDesktop;

namespace {

// The UTF-8 byte-order mark every saved query begins with, even when no list has an entry.
const QByteArray kBom("\xEF\xBB\xBF");

// Reads a list through MemoAdapter, which shows lines ending in CRLF, the form every expected text
// below uses.
QString textOf(QPlainTextEdit *memo) {
    return platform::MemoAdapter(memo).text();
}

// Writes a list through MemoAdapter, so a test can type CRLF-separated text without keystrokes.
void setTextOf(QPlainTextEdit *memo, const QString &text) {
    platform::MemoAdapter(memo).setText(text);
}

}  // namespace

// A trailing line end adds no line ("кот\r\nпёс\r\n" is 2), a last line without one still counts
// ("a" is 1, "x\r\ny\r\nz" is 3), a blank line counts ("a\r\n\r\n" is 2) and an empty list is 0.
TEST_F(MainWindowTest, CaptionsCountTheLinesOfEachList) {
    MainWindow &w = window();
    setTextOf(w.requiredList, "кот\r\nпёс\r\n");
    setTextOf(w.desiredList, "a");
    setTextOf(w.undesiredList, "a\r\n\r\n");
    setTextOf(w.ignoredList, "x\r\ny\r\nz");
    w.refreshStatus();
    EXPECT_EQ(w.requiredGroup->title(), QStringLiteral("Обязательные (2)"));
    EXPECT_EQ(w.desiredGroup->title(), QStringLiteral("Желательные (1)"));
    EXPECT_EQ(w.undesiredGroup->title(), QStringLiteral("Нежелательные (2)"));
    EXPECT_EQ(w.excludingGroup->title(), QStringLiteral("Исключающие (0)"));
    EXPECT_EQ(w.ignoredGroup->title(), QStringLiteral("Игнорируемые (3)"));
}

// Saving trims entries and drops blank ones: "  кот  " becomes "кот", the empty line vanishes, and
// the tab-only desired list writes nothing, while "игнор" in the ignored list is never written.
TEST_F(MainWindowTest, SavingTheQueryWritesTheFourListsExactly) {
    MainWindow &w = window();
    setTextOf(w.requiredList, "  кот  \r\n\r\nпёс рыжий\r\n");
    setTextOf(w.desiredList, "\t");
    setTextOf(w.excludingList, "мышь");
    setTextOf(w.ignoredList, "игнор");
    struct Case { QString chosen; QString written; };
    // ".find" is added unless the name already ends in it in any case: "Q.FIND" is kept, "q.txt"
    // becomes "q.txt.find".
    const Case cases[] = {
        {files.filePath("запрос"), files.filePath("запрос.find")},
        {files.filePath("Q.FIND"), files.filePath("Q.FIND")},
        {files.filePath("q.txt"), files.filePath("q.txt.find")},
    };
    for (const Case &c : cases) {
        desktop.fileAnswers.append(FakeDesktop::accept(c.chosen));
        w.saveQuery();
        EXPECT_EQ(readBytes(c.written),
                  kBom + QString("Require\tкот\r\nRequire\tпёс рыжий\r\nExclude\tмышь\r\n").toUtf8());
        EXPECT_EQ(desktop.fileRequests.last().filter,
                  QStringLiteral("Условия поиска (*.find)|*.find|Все файлы (*.*)|*.*"));
    }
    // Four empty lists: only the byte-order mark.
    w.clearQueryLists();
    desktop.fileAnswers.append(FakeDesktop::accept(files.filePath("empty")));
    w.saveQuery();
    EXPECT_EQ(readBytes(files.filePath("empty.find")), kBom);
    // Cancelled: nothing.
    w.saveQuery();
    EXPECT_TRUE(desktop.messages.isEmpty());
}

// Opening accepts LF, CR and CRLF ends and reads a last line without one. "Desire" with no TAB is
// one empty entry, lowercase "desire" is skipped, "u\ty" is cut to "u" and the blank line is
// skipped. Each opened list gets CRLF after every entry.
TEST_F(MainWindowTest, OpeningAQueryReplacesTheFourListsOnly) {
    MainWindow &w = window();
    setTextOf(w.requiredList, "старое");
    setTextOf(w.undesiredList, "старое");
    setTextOf(w.ignoredList, "игнор\r\n");
    const QString path = files.filePath("q.find");
    writeBytes(path, "Require\ta\nDesire\nUndesire\tu\ty\rdesire\tskipped\r\n\r\nExclude\tx\r\nRequire\tb");
    desktop.fileAnswers.append(FakeDesktop::accept(path));
    w.openQuery();
    EXPECT_EQ(textOf(w.requiredList), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(textOf(w.desiredList), QStringLiteral("\r\n"));  // one empty entry
    EXPECT_EQ(textOf(w.undesiredList), QStringLiteral("u\r\n"));
    EXPECT_EQ(textOf(w.excludingList), QStringLiteral("x\r\n"));
    EXPECT_EQ(textOf(w.ignoredList), QStringLiteral("игнор\r\n"));
    w.refreshStatus();
    EXPECT_EQ(w.desiredGroup->title(), QStringLiteral("Желательные (1)"));
}

// The saved bytes are compared as an uppercase hex dump; the padded "пёс" is trimmed and the blank
// line dropped as in the tests above.
TEST_F(MainWindowTest, QueryFileBytesOfTheExample) {
    MainWindow &w = window();
    setTextOf(w.requiredList, QStringLiteral("кот\r\n  пёс \t\r\n\r\n"));
    setTextOf(w.excludingList, QStringLiteral("собака\r\n"));
    setTextOf(w.ignoredList, QStringLiteral("x\r\n"));
    desktop.fileAnswers.append(FakeDesktop::accept(files.filePath("example")));
    w.saveQuery();
    EXPECT_EQ(readBytes(files.filePath("example.find")).toHex(' ').toUpper(),
              QByteArray("EF BB BF 52 65 71 75 69 72 65 09 D0 BA D0 BE D1 82 0D 0A 52 65 71 75 69 72 65 09 D0 "
                         "BF D1 91 D1 81 0D 0A 45 78 63 6C 75 64 65 09 D1 81 D0 BE D0 B1 D0 B0 D0 BA D0 B0 0D 0A"));
}

// Values are taken as written: not trimmed, cut at a second TAB; a kind alone
// is one empty entry, and kinds match in their exact case only.
TEST_F(MainWindowTest, OpeningTheQueryKeepsValuesAsWritten) {
    // The leading byte-order mark is skipped. The undesired list is emptied although the file has
    // no Undesire line: opening replaces all four lists, not only those named in the file.
    MainWindow &w = window();
    setTextOf(w.ignoredList, QStringLiteral("было\r\n"));
    setTextOf(w.undesiredList, QStringLiteral("старое\r\n"));
    const QString path = files.filePath("asis.find");
    writeBytes(path, "\xEF\xBB\xBF" "Desire\r\ndesire\tx\r\n\r\nRequire\ta\tb\nExclude\t  y");
    desktop.fileAnswers.append(FakeDesktop::accept(path));
    w.openQuery();
    EXPECT_EQ(textOf(w.requiredList), QStringLiteral("a\r\n"));
    EXPECT_EQ(textOf(w.desiredList), QStringLiteral("\r\n"));
    EXPECT_EQ(textOf(w.undesiredList), QString());
    EXPECT_EQ(textOf(w.excludingList), QStringLiteral("  y\r\n"));
    EXPECT_EQ(textOf(w.ignoredList), QStringLiteral("было\r\n"));
    w.refreshStatus();
    EXPECT_EQ(w.desiredGroup->title(), QStringLiteral("Желательные (1)"));
    EXPECT_EQ(w.undesiredGroup->title(), QStringLiteral("Нежелательные (0)"));
    EXPECT_TRUE(desktop.messages.isEmpty());
}

// A no-break space is part of an entry: it is neither trimmed nor turned into
// a blank on the way from the list to the file and back.
TEST_F(MainWindowTest, NoBreakSpacesSurviveSaveAndOpen) {
    // Saving trims the ordinary leading space but keeps every no-break space, and opening the file
    // gives back the entry unchanged.
    MainWindow &w = window();
    const QString entry = QStringLiteral("\u00A0кот\u00A0рыжий\u00A0");
    setTextOf(w.desiredList, QStringLiteral(" ") + entry + QStringLiteral("\r\n"));
    desktop.fileAnswers.append(FakeDesktop::accept(files.filePath("nbsp")));
    w.saveQuery();
    EXPECT_EQ(readBytes(files.filePath("nbsp.find")), kBom + (QStringLiteral("Desire\t") + entry + "\r\n").toUtf8());
    w.clearQueryLists();
    desktop.fileAnswers.append(FakeDesktop::accept(files.filePath("nbsp.find")));
    w.openQuery();
    EXPECT_EQ(textOf(w.desiredList), entry + QStringLiteral("\r\n"));
}

// The folder does not exist, so the write fails: the message names the chosen path, no file is
// made and the list is unchanged.
TEST_F(MainWindowTest, QueryThatCannotBeWrittenIsReported) {
    MainWindow &w = window();
    setTextOf(w.requiredList, "кот");
    const QString target = files.filePath("no-such-folder/q.find");
    desktop.fileAnswers.append(FakeDesktop::accept(target));
    w.saveQuery();
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Не удалось записать файл: " + target});
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(textOf(w.requiredList), QStringLiteral("кот"));
}

// A file that cannot be opened gives a message with its path and leaves the typed list as it was.
TEST_F(MainWindowTest, QueryThatCannotBeReadKeepsTheTypedLists) {
    MainWindow &w = window();
    setTextOf(w.requiredList, "кот");
    const QString missing = files.filePath("missing.find");
    desktop.fileAnswers.append(FakeDesktop::accept(missing));
    w.openQuery();
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Не удалось открыть файл: " + missing});
    EXPECT_EQ(textOf(w.requiredList), QStringLiteral("кот"));
}

// A query file no save comes near is refused with a message naming it,
// before it is split into entries; the typed lists stay. A line of millions
// of characters is refused too: the list would lay it out at every repaint.
TEST_F(MainWindowTest, AQueryFileBeyondTheBoundsIsRefusedByName) {
    // Each case is one step past a bound: a sparse file one byte over kMaxQueryFileBytes, so no
    // real 64 MB is written; kMaxQueryFileLines + 1 bare CRs, each ending a line; and a second
    // line "Require\t" plus kMaxQueryLineLength letters, 8 characters over the limit. Messages are
    // cleared and the file removed for each case, so every case starts alike.
    MainWindow &w = window();
    struct Case {
        const char *what;
        std::function<void(const QString &)> make;
    };
    const Case cases[] = {
        {"a byte past the size", [](const QString &p) { test_support::makeSparseFile(p, kMaxQueryFileBytes + 1); }},
        {"a line past the count", [](const QString &p) { writeBytes(p, QByteArray(kMaxQueryFileLines + 1, '\r')); }},
        {"a line past the length",
         [](const QString &p) {
             writeBytes(p, "\xEF\xBB\xBFRequire\tкот\r\nRequire\t" + QByteArray(kMaxQueryLineLength, 'a'));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setTextOf(w.requiredList, "кот");
        const QString path = files.filePath("большой.find");
        c.make(path);
        desktop.messages.clear();
        desktop.fileAnswers.append(FakeDesktop::accept(path));
        w.openQuery();
        EXPECT_EQ(desktop.messageTexts(),
                  QStringList{QStringLiteral("Файл условий поиска %1 не открыт: программа открывает файлы условий "
                                             "поиска размером до 64 МБ, не длиннее 1 000 000 строк и со строками не "
                                             "длиннее 100 000 знаков.")
                                  .arg(path)});
        EXPECT_EQ(textOf(w.requiredList), QStringLiteral("кот"));
        QFile::remove(path);
    }
}

// Saved to "round" (written as "round.find"), cleared and opened again, the four lists come back
// exactly as typed.
TEST_F(MainWindowTest, SavedQueryOpensToTheSameLists) {
    MainWindow &w = window();
    setTextOf(w.requiredList, "кот\r\nпёс\r\n");
    setTextOf(w.desiredList, "лес\r\n");
    setTextOf(w.undesiredList, "дождь\r\n");
    setTextOf(w.excludingList, "мышь\r\n");
    desktop.fileAnswers.append(FakeDesktop::accept(files.filePath("round")));
    w.saveQuery();
    w.clearQueryLists();
    desktop.fileAnswers.append(FakeDesktop::accept(files.filePath("round.find")));
    w.openQuery();
    EXPECT_EQ(textOf(w.requiredList), QStringLiteral("кот\r\nпёс\r\n"));
    EXPECT_EQ(textOf(w.desiredList), QStringLiteral("лес\r\n"));
    EXPECT_EQ(textOf(w.undesiredList), QStringLiteral("дождь\r\n"));
    EXPECT_EQ(textOf(w.excludingList), QStringLiteral("мышь\r\n"));
}

// clearQueryLists empties fields 1 to 4 and keeps field 5, the ignored list; each single clear
// empties only its own field, paired in the table from 1 for required to 5 for ignored.
TEST_F(MainWindowTest, ClearButtons) {
    MainWindow &w = window();
    for (int field = 1; field <= 5; ++field) w.setQueryListText(field, "x\r\n");
    w.clearQueryLists();
    for (int field = 1; field <= 4; ++field) EXPECT_EQ(w.queryListText(field), QString()) << field;
    EXPECT_EQ(w.queryListText(5), QStringLiteral("x\r\n"));
    struct Case { void (MainWindow::*clear)(); int field; };
    const Case cases[] = {{&MainWindow::clearRequired, 1}, {&MainWindow::clearDesired, 2}, {&MainWindow::clearUndesired, 3},
                          {&MainWindow::clearExcluding, 4}, {&MainWindow::clearIgnored, 5}};
    for (const Case &c : cases) {
        for (int field = 1; field <= 5; ++field) w.setQueryListText(field, "y");
        (w.*c.clear)();
        for (int field = 1; field <= 5; ++field)
            EXPECT_EQ(w.queryListText(field), field == c.field ? QString() : QStringLiteral("y")) << c.field;
    }
}

// showComposer is replaced by a recorder; each compose sets session.composerField to its list's
// number and hands over that list's text.
TEST_F(MainWindowTest, AddButtonsHandTheListToTheComposer) {
    MainWindow &w = window();
    QStringList shown;
    w.showComposer = [&](const QString &text) { shown.append(text); };
    struct Case { void (MainWindow::*add)(); int field; };
    const Case cases[] = {{&MainWindow::composeRequired, 1}, {&MainWindow::composeDesired, 2}, {&MainWindow::composeUndesired, 3},
                          {&MainWindow::composeExcluding, 4}, {&MainWindow::composeIgnored, 5}};
    for (const Case &c : cases) {
        w.setQueryListText(c.field, QStringLiteral("list %1\r\n").arg(c.field));
        (w.*c.add)();
        EXPECT_EQ(session.composerField, c.field);
        EXPECT_EQ(shown.last(), QStringLiteral("list %1\r\n").arg(c.field));
    }
    // The composer's "Применить" writes back to the list it came from.
    w.composeUndesired();
    // Writing to session.composerField, as the composer's apply does, reaches the undesired list
    // that was composed last.
    w.setQueryListText(session.composerField, "новое\r\n");
    EXPECT_EQ(textOf(w.undesiredList), QStringLiteral("новое\r\n"));
}

// Find acts only when a list was entered and tab 1 is current: with focusedList 0 nothing happens,
// and on tab 2 nothing is selected.
TEST_F(MainWindowTest, FindSearchesTheListLastEntered) {
    MainWindow &w = window();
    w.show();
    setTextOf(w.requiredList, "кот\r\nпёс\r\nкот\r\n");
    setTextOf(w.ignoredList, "игнор кот\r\n");
    platform::FindOptions options;
    options.text = QStringLiteral("пёс");
    w.findDialog->setOptions(options);

    // Before any list was entered, or on another tab: nothing.
    session.focusedList = 0;
    w.tabs->setCurrentIndex(1);
    w.findNext();
    EXPECT_TRUE(desktop.beeps.isEmpty());
    w.requiredListEntered();
    EXPECT_EQ(session.focusedList, 1);
    w.tabs->setCurrentIndex(2);
    w.findNext();
    EXPECT_EQ(platform::MemoAdapter(w.requiredList).selectionLength(), 0);

    w.tabs->setCurrentIndex(1);
    w.findNext();
    // "пёс" starts at 5 because "кот" and its CRLF take five characters.
    EXPECT_EQ(platform::MemoAdapter(w.requiredList).selectionStart(), 5);
    EXPECT_EQ(platform::MemoAdapter(w.requiredList).selectedText(), QStringLiteral("пёс"));

    // Searching down from past the only hit wraps round to it.
    platform::MemoAdapter(w.requiredList).select(12, 0);
    w.findNext();
    EXPECT_EQ(platform::MemoAdapter(w.requiredList).selectionStart(), 5);

    // Not found: beep and message, selection unchanged.
    options.text = QStringLiteral("слон");
    w.findDialog->setOptions(options);
    w.findNext();
    EXPECT_EQ(desktop.beeps, QList<platform::BeepKind>{platform::BeepKind::Exclamation});
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Искомая строка не найдена"});
    EXPECT_EQ(platform::MemoAdapter(w.requiredList).selectionStart(), 5);

    // The ignored list has a Find of its own.
    w.ignoredListEntered();
    EXPECT_EQ(session.focusedList, 5);
    options.text = QStringLiteral("кот");
    w.findDialog->setOptions(options);
    w.findNext();
    // "игнор " is six characters, so "кот" starts at 6.
    EXPECT_EQ(platform::MemoAdapter(w.ignoredList).selectionStart(), 6);
    w.hide();
}

// Repeated finds step through the occurrences and wrap round. A find starts
// at the caret; only a selection that is itself the text found last is passed
// over, so the first find from the caret at 0 takes the occurrence at 0.
TEST_F(MainWindowTest, RepeatedFindsStepThroughTheListAndWrap) {
    // In "мама мыла раму" the text "ма" occurs only at 0 and 2, so four finds select 0, 2, 0, 2,
    // and wrapping round gives no beep.
    MainWindow &w = window();
    w.show();
    setTextOf(w.requiredList, QStringLiteral("мама мыла раму"));
    w.tabs->setCurrentIndex(1);
    w.requiredListEntered();
    platform::FindOptions options;
    options.text = QStringLiteral("ма");
    w.findDialog->setOptions(options);
    platform::MemoAdapter memo(w.requiredList);
    for (const int expected : {0, 2, 0, 2}) {
        w.findNext();
        EXPECT_EQ(memo.selectionStart(), expected);
        EXPECT_EQ(memo.selectionLength(), 2);
    }
    EXPECT_TRUE(desktop.beeps.isEmpty());
    w.hide();
}

// Giving each list keyboard focus must set focusedList to its number; where the platform gives no
// keyboard focus the test is skipped.
TEST_F(MainWindowTest, FocusEnteringAListSetsTheFocusedList) {
    MainWindow &w = window();
    w.show();
    w.tabs->setCurrentIndex(1);
    w.activateWindow();
    QApplication::processEvents();
    const std::pair<QPlainTextEdit *, int> lists[] = {{w.desiredList, 2}, {w.excludingList, 4}, {w.requiredList, 1}, {w.undesiredList, 3}, {w.ignoredList, 5}};
    for (const auto &[memo, field] : lists) {
        memo->setFocus();
        QApplication::processEvents();
        if (!memo->hasFocus()) GTEST_SKIP() << "no keyboard focus on this platform";
        EXPECT_EQ(session.focusedList, field);
    }
    w.hide();
}
