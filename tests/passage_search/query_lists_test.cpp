#include "main_window_fixture.h"

#include "platform/ui/find_dialog.h"
#include "platform/ui/memo_adapter.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace marlowick;
using platform::FakeDesktop;

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

QString textOf(QPlainTextEdit *memo) {
    return platform::MemoAdapter(memo).text();
}

void setTextOf(QPlainTextEdit *memo, const QString &text) {
    platform::MemoAdapter(memo).setText(text);
}

}  // namespace

TEST_F(MainWindowTest, CaptionsCountTheLinesOfEachList) {
    TForm1 &w = window();
    setTextOf(w.Memo6, "кот\r\nпёс\r\n");
    setTextOf(w.Memo7, "a");
    setTextOf(w.Memo8, "a\r\n\r\n");
    setTextOf(w.Memo1, "x\r\ny\r\nz");
    w.Timer2Timer();
    EXPECT_EQ(w.GroupBox2->title(), QStringLiteral("Обязательные (2)"));
    EXPECT_EQ(w.GroupBox3->title(), QStringLiteral("Желательные (1)"));
    EXPECT_EQ(w.GroupBox4->title(), QStringLiteral("Нежелательные (2)"));
    EXPECT_EQ(w.GroupBox5->title(), QStringLiteral("Исключающие (0)"));
    EXPECT_EQ(w.GroupBox6->title(), QStringLiteral("Игнорируемые (3)"));
}

TEST_F(MainWindowTest, SavingTheQueryWritesTheFourListsExactly) {
    TForm1 &w = window();
    setTextOf(w.Memo6, "  кот  \r\n\r\nпёс рыжий\r\n");
    setTextOf(w.Memo7, "\t");
    setTextOf(w.Memo9, "мышь");
    setTextOf(w.Memo1, "игнор");
    struct Case { QString chosen; QString written; };
    const Case cases[] = {
        {files.filePath("запрос"), files.filePath("запрос.find")},
        {files.filePath("Q.FIND"), files.filePath("Q.FIND")},
        {files.filePath("q.txt"), files.filePath("q.txt.find")},
    };
    for (const Case &c : cases) {
        desktop.fileAnswers.append(FakeDesktop::accept(c.chosen));
        w.BitBtn10Click();
        EXPECT_EQ(readBytes(c.written),
                  kBom + QString("Require\tкот\r\nRequire\tпёс рыжий\r\nExclude\tмышь\r\n").toUtf8());
        EXPECT_EQ(desktop.fileRequests.last().filter,
                  QStringLiteral("Условия поиска (*.find)|*.find|Все файлы (*.*)|*.*"));
    }
    // Four empty lists: only the byte-order mark.
    w.BitBtn9Click();
    desktop.fileAnswers.append(FakeDesktop::accept(files.filePath("empty")));
    w.BitBtn10Click();
    EXPECT_EQ(readBytes(files.filePath("empty.find")), kBom);
    // Cancelled: nothing.
    w.BitBtn10Click();
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(MainWindowTest, OpeningAQueryReplacesTheFourListsOnly) {
    TForm1 &w = window();
    setTextOf(w.Memo6, "старое");
    setTextOf(w.Memo8, "старое");
    setTextOf(w.Memo1, "игнор\r\n");
    const QString path = files.filePath("q.find");
    writeBytes(path, "Require\ta\nDesire\nUndesire\tu\ty\rdesire\tskipped\r\n\r\nExclude\tx\r\nRequire\tb");
    desktop.fileAnswers.append(FakeDesktop::accept(path));
    w.BitBtn17Click();
    EXPECT_EQ(textOf(w.Memo6), QStringLiteral("a\r\nb\r\n"));
    EXPECT_EQ(textOf(w.Memo7), QStringLiteral("\r\n"));  // one empty entry
    EXPECT_EQ(textOf(w.Memo8), QStringLiteral("u\r\n"));
    EXPECT_EQ(textOf(w.Memo9), QStringLiteral("x\r\n"));
    EXPECT_EQ(textOf(w.Memo1), QStringLiteral("игнор\r\n"));
    w.Timer2Timer();
    EXPECT_EQ(w.GroupBox3->title(), QStringLiteral("Желательные (1)"));
}

TEST_F(MainWindowTest, QueryFileBytesOfTheExample) {
    TForm1 &w = window();
    setTextOf(w.Memo6, QStringLiteral("кот\r\n  пёс \t\r\n\r\n"));
    setTextOf(w.Memo9, QStringLiteral("собака\r\n"));
    setTextOf(w.Memo1, QStringLiteral("x\r\n"));
    desktop.fileAnswers.append(FakeDesktop::accept(files.filePath("example")));
    w.BitBtn10Click();
    EXPECT_EQ(readBytes(files.filePath("example.find")).toHex(' ').toUpper(),
              QByteArray("EF BB BF 52 65 71 75 69 72 65 09 D0 BA D0 BE D1 82 0D 0A 52 65 71 75 69 72 65 09 D0 "
                         "BF D1 91 D1 81 0D 0A 45 78 63 6C 75 64 65 09 D1 81 D0 BE D0 B1 D0 B0 D0 BA D0 B0 0D 0A"));
}

// Values are taken as written: not trimmed, cut at a second TAB; a kind alone
// is one empty entry, and kinds match in their exact case only.
TEST_F(MainWindowTest, OpeningTheQueryKeepsValuesAsWritten) {
    TForm1 &w = window();
    setTextOf(w.Memo1, QStringLiteral("было\r\n"));
    setTextOf(w.Memo8, QStringLiteral("старое\r\n"));
    const QString path = files.filePath("asis.find");
    writeBytes(path, "\xEF\xBB\xBF" "Desire\r\ndesire\tx\r\n\r\nRequire\ta\tb\nExclude\t  y");
    desktop.fileAnswers.append(FakeDesktop::accept(path));
    w.BitBtn17Click();
    EXPECT_EQ(textOf(w.Memo6), QStringLiteral("a\r\n"));
    EXPECT_EQ(textOf(w.Memo7), QStringLiteral("\r\n"));
    EXPECT_EQ(textOf(w.Memo8), QString());
    EXPECT_EQ(textOf(w.Memo9), QStringLiteral("  y\r\n"));
    EXPECT_EQ(textOf(w.Memo1), QStringLiteral("было\r\n"));
    w.Timer2Timer();
    EXPECT_EQ(w.GroupBox3->title(), QStringLiteral("Желательные (1)"));
    EXPECT_EQ(w.GroupBox4->title(), QStringLiteral("Нежелательные (0)"));
    EXPECT_TRUE(desktop.messages.isEmpty());
}

// A no-break space is part of an entry: it is neither trimmed nor turned into
// a blank on the way from the list to the file and back.
TEST_F(MainWindowTest, NoBreakSpacesSurviveSaveAndOpen) {
    TForm1 &w = window();
    const QString entry = QStringLiteral("\u00A0кот\u00A0рыжий\u00A0");
    setTextOf(w.Memo7, QStringLiteral(" ") + entry + QStringLiteral("\r\n"));
    desktop.fileAnswers.append(FakeDesktop::accept(files.filePath("nbsp")));
    w.BitBtn10Click();
    EXPECT_EQ(readBytes(files.filePath("nbsp.find")), kBom + (QStringLiteral("Desire\t") + entry + "\r\n").toUtf8());
    w.BitBtn9Click();
    desktop.fileAnswers.append(FakeDesktop::accept(files.filePath("nbsp.find")));
    w.BitBtn17Click();
    EXPECT_EQ(textOf(w.Memo7), entry + QStringLiteral("\r\n"));
}

TEST_F(MainWindowTest, QueryThatCannotBeWrittenIsReported) {
    TForm1 &w = window();
    setTextOf(w.Memo6, "кот");
    const QString target = files.filePath("no-such-folder/q.find");
    desktop.fileAnswers.append(FakeDesktop::accept(target));
    w.BitBtn10Click();
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Не удалось записать файл: " + target});
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(textOf(w.Memo6), QStringLiteral("кот"));
}

TEST_F(MainWindowTest, QueryThatCannotBeReadKeepsTheTypedLists) {
    TForm1 &w = window();
    setTextOf(w.Memo6, "кот");
    const QString missing = files.filePath("missing.find");
    desktop.fileAnswers.append(FakeDesktop::accept(missing));
    w.BitBtn17Click();
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Не удалось открыть файл: " + missing});
    EXPECT_EQ(textOf(w.Memo6), QStringLiteral("кот"));
}

TEST_F(MainWindowTest, SavedQueryOpensToTheSameLists) {
    TForm1 &w = window();
    setTextOf(w.Memo6, "кот\r\nпёс\r\n");
    setTextOf(w.Memo7, "лес\r\n");
    setTextOf(w.Memo8, "дождь\r\n");
    setTextOf(w.Memo9, "мышь\r\n");
    desktop.fileAnswers.append(FakeDesktop::accept(files.filePath("round")));
    w.BitBtn10Click();
    w.BitBtn9Click();
    desktop.fileAnswers.append(FakeDesktop::accept(files.filePath("round.find")));
    w.BitBtn17Click();
    EXPECT_EQ(textOf(w.Memo6), QStringLiteral("кот\r\nпёс\r\n"));
    EXPECT_EQ(textOf(w.Memo7), QStringLiteral("лес\r\n"));
    EXPECT_EQ(textOf(w.Memo8), QStringLiteral("дождь\r\n"));
    EXPECT_EQ(textOf(w.Memo9), QStringLiteral("мышь\r\n"));
}

TEST_F(MainWindowTest, ClearButtons) {
    TForm1 &w = window();
    for (int field = 1; field <= 5; ++field) w.setQueryListText(field, "x\r\n");
    w.BitBtn9Click();
    for (int field = 1; field <= 4; ++field) EXPECT_EQ(w.queryListText(field), QString()) << field;
    EXPECT_EQ(w.queryListText(5), QStringLiteral("x\r\n"));
    struct Case { void (TForm1::*clear)(); int field; };
    const Case cases[] = {{&TForm1::BitBtn20Click, 1}, {&TForm1::BitBtn22Click, 2}, {&TForm1::BitBtn24Click, 3},
                          {&TForm1::BitBtn26Click, 4}, {&TForm1::BitBtn12Click, 5}};
    for (const Case &c : cases) {
        for (int field = 1; field <= 5; ++field) w.setQueryListText(field, "y");
        (w.*c.clear)();
        for (int field = 1; field <= 5; ++field)
            EXPECT_EQ(w.queryListText(field), field == c.field ? QString() : QStringLiteral("y")) << c.field;
    }
}

TEST_F(MainWindowTest, AddButtonsHandTheListToTheComposer) {
    TForm1 &w = window();
    QStringList shown;
    w.showComposer = [&](const QString &text) { shown.append(text); };
    struct Case { void (TForm1::*add)(); int field; };
    const Case cases[] = {{&TForm1::BitBtn19Click, 1}, {&TForm1::BitBtn21Click, 2}, {&TForm1::BitBtn23Click, 3},
                          {&TForm1::BitBtn25Click, 4}, {&TForm1::BitBtn11Click, 5}};
    for (const Case &c : cases) {
        w.setQueryListText(c.field, QStringLiteral("list %1\r\n").arg(c.field));
        (w.*c.add)();
        EXPECT_EQ(KEYWORDS_FIELD, c.field);
        EXPECT_EQ(shown.last(), QStringLiteral("list %1\r\n").arg(c.field));
    }
    // The composer's "Применить" writes back to the list it came from.
    w.BitBtn23Click();
    w.setQueryListText(KEYWORDS_FIELD, "новое\r\n");
    EXPECT_EQ(textOf(w.Memo8), QStringLiteral("новое\r\n"));
}

TEST_F(MainWindowTest, FindSearchesTheListLastEntered) {
    TForm1 &w = window();
    w.show();
    setTextOf(w.Memo6, "кот\r\nпёс\r\nкот\r\n");
    setTextOf(w.Memo1, "игнор кот\r\n");
    platform::FindOptions options;
    options.text = QStringLiteral("пёс");
    w.FindDialog1->setOptions(options);

    // Before any list was entered, or on another tab: nothing.
    MemoFocused = 0;
    w.PageControl1->setCurrentIndex(1);
    w.FindDialog1Find();
    EXPECT_TRUE(desktop.beeps.isEmpty());
    w.Memo6Enter();
    EXPECT_EQ(MemoFocused, 1);
    w.PageControl1->setCurrentIndex(2);
    w.FindDialog1Find();
    EXPECT_EQ(platform::MemoAdapter(w.Memo6).selectionLength(), 0);

    w.PageControl1->setCurrentIndex(1);
    w.FindDialog1Find();
    EXPECT_EQ(platform::MemoAdapter(w.Memo6).selectionStart(), 5);
    EXPECT_EQ(platform::MemoAdapter(w.Memo6).selectedText(), QStringLiteral("пёс"));

    // Searching down from past the only hit wraps round to it.
    platform::MemoAdapter(w.Memo6).select(12, 0);
    w.FindDialog1Find();
    EXPECT_EQ(platform::MemoAdapter(w.Memo6).selectionStart(), 5);

    // Not found: beep and message, selection unchanged.
    options.text = QStringLiteral("слон");
    w.FindDialog1->setOptions(options);
    w.FindDialog1Find();
    EXPECT_EQ(desktop.beeps, QList<platform::BeepKind>{platform::BeepKind::Exclamation});
    EXPECT_EQ(desktop.messageTexts(), QStringList{"Искомая строка не найдена"});
    EXPECT_EQ(platform::MemoAdapter(w.Memo6).selectionStart(), 5);

    // The ignored list has a Find of its own.
    w.Memo1Enter();
    EXPECT_EQ(MemoFocused, 5);
    options.text = QStringLiteral("кот");
    w.FindDialog1->setOptions(options);
    w.FindDialog1Find();
    EXPECT_EQ(platform::MemoAdapter(w.Memo1).selectionStart(), 6);
    w.hide();
}

// Repeated finds step through the occurrences and wrap round. A find starts
// at the caret; only a selection that is itself the text found last is passed
// over, so the first find from the caret at 0 takes the occurrence at 0.
TEST_F(MainWindowTest, RepeatedFindsStepThroughTheListAndWrap) {
    TForm1 &w = window();
    w.show();
    setTextOf(w.Memo6, QStringLiteral("мама мыла раму"));
    w.PageControl1->setCurrentIndex(1);
    w.Memo6Enter();
    platform::FindOptions options;
    options.text = QStringLiteral("ма");
    w.FindDialog1->setOptions(options);
    platform::MemoAdapter memo(w.Memo6);
    for (const int expected : {0, 2, 0, 2}) {
        w.FindDialog1Find();
        EXPECT_EQ(memo.selectionStart(), expected);
        EXPECT_EQ(memo.selectionLength(), 2);
    }
    EXPECT_TRUE(desktop.beeps.isEmpty());
    w.hide();
}

TEST_F(MainWindowTest, FocusEnteringAListSetsMemoFocused) {
    TForm1 &w = window();
    w.show();
    w.PageControl1->setCurrentIndex(1);
    w.activateWindow();
    QApplication::processEvents();
    const std::pair<QPlainTextEdit *, int> lists[] = {{w.Memo7, 2}, {w.Memo9, 4}, {w.Memo6, 1}, {w.Memo8, 3}, {w.Memo1, 5}};
    for (const auto &[memo, field] : lists) {
        memo->setFocus();
        QApplication::processEvents();
        if (!memo->hasFocus()) GTEST_SKIP() << "no keyboard focus on this platform";
        EXPECT_EQ(MemoFocused, field);
    }
    w.hide();
}
