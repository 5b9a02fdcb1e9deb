// The fragment window over the real main window: a result row's passage,
// its colours checked character by character in the control, the found-forms
// lists, saving, copying, finding, zoom, the kept document, and a whole
// search that ends in the fragment window.
#include "common/string_filter.h"
#include "common/word_forms.h"
#include "main_window_fixture.h"
#include "passage_dictionary_fixture.h"
#include "passage_search/engine/fragment.h"
#include "passage_search/engine/search_query.h"
#include "passage_search/ui/form2.h"
#include "passage_search/ui/form6.h"
#include "platform/ui/find_dialog.h"
#include "platform/ui/memo_adapter.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QWheelEvent>

using namespace marlowick;

namespace {

class FragmentViewTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        passage_fixture::writeWordsZip(inProgram(QStringLiteral("words.zip")));
        BlockSize = 100;
    }

    // The main window with its fragment and found-forms windows plugged in.
    TForm1 &main() {
        TForm1 &w = window();
        if (!Form2) {
            Form6 = new TForm6(&w);
            Form2 = new TForm2(&w);
            bindFragmentView(w);
            EXPECT_TRUE(wordForms && wordForms->loaded.load());
            // Texts as written: the line-break repair only where a test asks for it.
            w.N23->setChecked(false);
        }
        return w;
    }

    void setLists(const QString &required, const QString &desired, const QString &undesired) {
        main();
        prepareFilter(*WORDS_REQUIRE, required, QString(), *wordForms);
        prepareFilter(*WORDS_DESIRE, desired, QString(), *wordForms);
        prepareFilter(*WORDS_UNDESIRE, undesired, QString(), *wordForms);
        prepareFilter(*WORDS_EXCLUDE, QString(), QString(), *wordForms);
    }

    // A UTF-8 document with a byte-order mark.
    QString document(const QString &name, const QString &text) {
        const QString path = files.filePath(name);
        writeBytes(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
        return path;
    }

    void showRow(const QString &path, const QString &offset) {
        platform::GridAdapter &grid = main().resultsGrid();
        grid.setRows({{path, QStringLiteral(".TXT"), offset, "1", "1", "0", "0", "1", "0", "0"}});
        grid.setCurrentRow(1);
        main().StringGrid2DblClick();
    }

    // The control's characters between two control positions, breaks as CR LF.
    static QString controlText(QTextEdit *edit, int from, int to) {
        QTextCursor c(edit->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        QString text = c.selection().toRawText();
        text.replace(QChar(0x2029), QStringLiteral("\r\n"));
        return text;
    }

    static QTextCharFormat formatAt(QTextEdit *edit, int position) {
        QTextCursor c(edit->document());
        c.setPosition(position + 1);
        return c.charFormat();
    }
};

TEST_F(FragmentViewTest, ColoursEveryMatchExactlyInTheControl) {
    setLists(QStringLiteral("кот\r\nрыжий кот"), QStringLiteral("пёс"), QStringLiteral("кто"));
    const QString text = QStringLiteral(
        "аа аа\r\n"
        "Кота видели, а коту и кот\r\n"
        "пса\u00A0псу и кто рыжий\r\n"
        "кот\r\n");
    showRow(document(QStringLiteral("a.txt"), text), QStringLiteral("0"));

    ASSERT_TRUE(Form2->hasFragment());
    EXPECT_EQ(Form2->fragment(), text);
    EXPECT_EQ(Form2->windowTitle(), QStringLiteral("Результаты поиска"));
    const QColor colours[3] = {QColor(0, 0, 255), QColor(0, 170, 0), QColor(255, 0, 0)};
    const QStringList expected = {"Кота", "коту", "кот", "пса", "псу", "кто", "рыжий\r\nкот", "кот"};
    const std::vector<MatchSpan> &spans = Form2->spans();
    ASSERT_EQ(int(spans.size()), expected.size());

    const ControlPositions position(Form2->fragment());
    QTextDocument *doc = Form2->RichEdit1->document();
    std::vector<bool> coloured(doc->characterCount(), false);
    for (size_t i = 0; i < spans.size(); ++i) {
        const int from = position(spans[i].start), to = position(spans[i].start + spans[i].length);
        EXPECT_EQ(controlText(Form2->RichEdit1, from, to), expected[int(i)]) << i;
        for (int p = from; p < to; ++p) {
            coloured[p] = true;
            if (doc->characterAt(p) == QChar(0x2029)) continue;
            const QTextCharFormat f = formatAt(Form2->RichEdit1, p);
            EXPECT_EQ(f.foreground().color(), colours[spans[i].kind]) << i << " at " << p;
            EXPECT_EQ(f.fontWeight(), QFont::Bold) << i << " at " << p;
        }
    }
    // Everything else is plain.
    for (int p = 0; p + 1 < doc->characterCount(); ++p) {
        if (coloured[p] || doc->characterAt(p) == QChar(0x2029)) continue;
        EXPECT_NE(formatAt(Form2->RichEdit1, p).fontWeight(), QFont::Bold) << p;
    }
    // The no-break space survives in the control.
    EXPECT_TRUE(platform::MemoAdapter(Form2->RichEdit1).text().contains(QChar(0x00A0)));
}

TEST_F(FragmentViewTest, HandsTheWindowsMatchesToTheFoundFormsWindow) {
    setLists(QStringLiteral("кот"), QStringLiteral("пёс"), QStringLiteral("кто"));
    const QString text = QStringLiteral("Кота видели, а коту и кот\r\nпса псу и кто\r\n");
    showRow(document(QStringLiteral("a.txt"), text), QStringLiteral("0"));
    EXPECT_EQ(Form6->matches(0), QStringList({"Кота", "коту", "кот"}));
    EXPECT_EQ(Form6->matches(1), QStringList({"пса", "псу"}));
    EXPECT_EQ(Form6->matches(2), QStringList({"кто"}));
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_TRUE(Form6->isVisible());
    EXPECT_EQ(Form6->StatusPanels[0]->text(), QStringLiteral("Элементов: 3"));
    EXPECT_EQ(Form6->StatusPanels[2]->text(), QStringLiteral("Слов: 1"));
}

TEST_F(FragmentViewTest, AnExcludingWordStaysPlain) {
    setLists(QStringLiteral("кот"), QString(), QString());
    prepareFilter(*WORDS_EXCLUDE, QStringLiteral("кто"), QString(), *wordForms);
    showRow(document(QStringLiteral("a.txt"), QStringLiteral("кот и кто\r\n")), QStringLiteral("0"));
    ASSERT_EQ(Form2->spans().size(), 1u);
    EXPECT_EQ(Form2->fragment().mid(Form2->spans()[0].start, Form2->spans()[0].length), QStringLiteral("кот"));
}

TEST_F(FragmentViewTest, SelectsTheFragmentInTheWholeText) {
    setLists(QStringLiteral("кот"), QString(), QString());
    BlockSize = 2;
    const QString text = QStringLiteral("аа\r\nбб бб\r\nвв\r\n");
    showRow(document(QStringLiteral("a.txt"), text), QStringLiteral("4"));
    EXPECT_EQ(Form2->fragment(), QStringLiteral("\r\nбб бб"));
    EXPECT_EQ(Form2->documentText(), text);
    platform::MemoAdapter source(Form2->Memo1);
    EXPECT_EQ(source.text(), text);
    EXPECT_EQ(source.selectionStart(), 2);
    EXPECT_EQ(source.selectedText(), QStringLiteral("\r\nбб бб"));
    // The fragment control shows an empty first line, then the window's line.
    EXPECT_EQ(Form2->RichEdit1->document()->blockCount(), 2);
    EXPECT_EQ(Form2->RichEdit1->document()->lastBlock().text(), QStringLiteral("бб бб"));
}

TEST_F(FragmentViewTest, MissingFileOrEmptyPathLeavesTheViewer) {
    setLists(QStringLiteral("кот"), QString(), QString());
    const QString path = document(QStringLiteral("a.txt"), QStringLiteral("кот\r\n"));
    showRow(path, QStringLiteral("0"));
    const QString before = platform::MemoAdapter(Form2->RichEdit1).text();

    showRow(files.filePath(QStringLiteral("gone.txt")), QStringLiteral("0"));
    EXPECT_EQ(desktop.messageTexts(), QStringList({"Файл не найден!"}));
    showRow(QString(), QStringLiteral("0"));
    EXPECT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(platform::MemoAdapter(Form2->RichEdit1).text(), before);
    EXPECT_EQ(platform::MemoAdapter(Form2->Memo1).text(), QStringLiteral("кот\r\n"));
}

TEST_F(FragmentViewTest, ConversionErrorShowsItsMessageAndKeepsTheViewer) {
    setLists(QStringLiteral("кот"), QString(), QString());
    showRow(document(QStringLiteral("a.txt"), QStringLiteral("кот\r\n")), QStringLiteral("0"));
    const QString broken = files.filePath(QStringLiteral("broken.docx"));
    writeBytes(broken, "not a zip archive");
    showRow(broken, QStringLiteral("0"));
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_FALSE(desktop.messages[0].text.isEmpty());
    EXPECT_EQ(Form2->fragment(), QStringLiteral("кот\r\n"));
    EXPECT_EQ(platform::MemoAdapter(Form2->RichEdit1).text(), QStringLiteral("кот\r\n"));
}

TEST_F(FragmentViewTest, EmptyDocumentShowsAnEmptyFragment) {
    setLists(QStringLiteral("кот"), QString(), QString());
    showRow(document(QStringLiteral("a.txt"), QStringLiteral("кот\r\n")), QStringLiteral("0"));
    showRow(document(QStringLiteral("empty.txt"), QString()), QStringLiteral("0"));
    EXPECT_TRUE(desktop.messages.isEmpty());
    EXPECT_EQ(Form2->fragment(), QString());
    EXPECT_TRUE(Form2->spans().empty());
}

TEST_F(FragmentViewTest, KeepsTheLastDocumentUntilItOrTheOptionChanges) {
    setLists(QStringLiteral("кот"), QString(), QString());
    const QString path = document(QStringLiteral("a.txt"), QStringLiteral("кот идёт\r\nдомой.\r\n"));
    main().N23->setChecked(true);
    showRow(path, QStringLiteral("0"));
    const int revision = Form2->Memo1->document()->revision();
    showRow(path, QStringLiteral("4"));
    EXPECT_EQ(Form2->conversions(), 1);
    EXPECT_EQ(Form2->documentText(), QStringLiteral("кот идёт домой.\r\n"));  // repaired
    EXPECT_EQ(Form2->Memo1->document()->revision(), revision);  // the whole text not put in again

    // Typed over in the page, it is put back by the next display.
    Form2->Memo1->insertPlainText(QStringLiteral("x"));
    showRow(path, QStringLiteral("0"));
    EXPECT_EQ(platform::MemoAdapter(Form2->Memo1).text(), QStringLiteral("кот идёт домой.\r\n"));

    // Toggling the option shows the result again, now without the repair.
    main().N23->trigger();
    EXPECT_FALSE(main().N23->isChecked());
    EXPECT_EQ(Form2->conversions(), 2);
    EXPECT_EQ(Form2->documentText(), QStringLiteral("кот идёт\r\nдомой.\r\n"));
}

// ---- save and copy --------------------------------------------------------

TEST_F(FragmentViewTest, SavesTheFragmentAsLinesInTheChosenEncoding) {
    setLists(QStringLiteral("кот"), QString(), QString());
    BlockSize = 2;
    showRow(document(QStringLiteral("a.txt"), QStringLiteral("аа\r\nбб бб\r\nвв\r\n")), QStringLiteral("4"));
    ASSERT_EQ(Form2->fragment(), QStringLiteral("\r\nбб бб"));

    desktop.fileAnswers.append(platform::FakeDesktop::accept(files.filePath(QStringLiteral("frag")), 4));
    Form2->N11Click();
    ASSERT_EQ(desktop.fileRequests.size(), 1);
    EXPECT_TRUE(desktop.fileRequests[0].withEncoding);
    EXPECT_EQ(desktop.fileRequests[0].encodingIndex, 4);  // UTF-8 preselected
    EXPECT_EQ(desktop.fileRequests[0].filter, QStringLiteral("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*"));
    EXPECT_EQ(readBytes(files.filePath(QStringLiteral("frag.txt"))),
              QByteArray("\xEF\xBB\xBF\r\n") + QStringLiteral("бб бб").toUtf8() + "\r\n");

    desktop.fileAnswers.append(platform::FakeDesktop::accept(files.filePath(QStringLiteral("FRAG.TXT")), 0));
    Form2->BitBtn1Click();
    EXPECT_EQ(readBytes(files.filePath(QStringLiteral("FRAG.TXT"))), QByteArray("\r\n\xE1\xE1 \xE1\xE1\r\n"));

    platform::FileDialogResult all = platform::FakeDesktop::accept(files.filePath(QStringLiteral("plain")), 2);
    all.filterIndex = 1;
    desktop.fileAnswers.append(all);
    Form2->N11Click();
    EXPECT_TRUE(readBytes(files.filePath(QStringLiteral("plain"))).startsWith("\xFF\xFE\r\0"));
    EXPECT_FALSE(QFileInfo::exists(files.filePath(QStringLiteral("plain.txt"))));

    // Cancelled: nothing written.
    Form2->N11Click();
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(FragmentViewTest, SelectionCommandsNeedASelection) {
    setLists(QStringLiteral("кот"), QString(), QString());
    showRow(document(QStringLiteral("a.txt"), QStringLiteral("кот\r\nпёс\r\n")), QStringLiteral("0"));
    desktop.clipboardText = QStringLiteral("before");
    Form2->N12Click();
    Form2->N15Click();
    Form2->BitBtn2Click();
    EXPECT_EQ(desktop.messageTexts(), QStringList(3, QStringLiteral("Сначала выделите текст!")));
    EXPECT_TRUE(desktop.fileRequests.isEmpty());
    EXPECT_EQ(desktop.clipboardText, QStringLiteral("before"));

    platform::MemoAdapter(Form2->RichEdit1).select(2, 4);
    Form2->N15Click();
    EXPECT_EQ(desktop.clipboardText, QStringLiteral("т\r\nп"));
    Form2->N14Click();
    EXPECT_EQ(desktop.clipboardText, QStringLiteral("кот\r\nпёс\r\n"));

    desktop.fileAnswers.append(platform::FakeDesktop::accept(files.filePath(QStringLiteral("sel.txt")), 4));
    Form2->N12Click();
    EXPECT_EQ(readBytes(files.filePath(QStringLiteral("sel.txt"))), QByteArray("\xEF\xBB\xBF\xD1\x82\r\n\xD0\xBF\r\n"));
}

TEST_F(FragmentViewTest, CtrlCCopiesPlainTextThroughTheWindowsCommand) {
    setLists(QStringLiteral("кот"), QString(), QString());
    showRow(document(QStringLiteral("a.txt"), QStringLiteral("кот пёс\r\n")), QStringLiteral("0"));
    platform::MemoAdapter(Form2->RichEdit1).select(0, 3);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    QApplication::sendEvent(Form2->RichEdit1, &press);
    EXPECT_EQ(desktop.clipboardText, QStringLiteral("кот"));

    // The control's own copy (drag, selection) carries plain text only.
    platform::MemoAdapter(Form2->RichEdit1).select(0, 7);
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    override.ignore();  // as the shortcut map sends it
    QApplication::sendEvent(Form2->RichEdit1, &override);
    EXPECT_FALSE(override.isAccepted());  // the window's shortcut takes it
}

TEST_F(FragmentViewTest, ResultsMenuItemsActOnceAFragmentWasShown) {
    main().SaveFragmentItem->trigger();
    main().CopyFragmentItem->trigger();
    EXPECT_TRUE(desktop.fileRequests.isEmpty());
    EXPECT_TRUE(desktop.clipboardText.isEmpty());

    setLists(QStringLiteral("кот"), QString(), QString());
    showRow(document(QStringLiteral("a.txt"), QStringLiteral("кот\r\n")), QStringLiteral("0"));
    main().CopyFragmentItem->trigger();
    EXPECT_EQ(desktop.clipboardText, QStringLiteral("кот\r\n"));
    main().SaveFragmentItem->trigger();
    EXPECT_EQ(desktop.fileRequests.size(), 1);
}

// ---- find, zoom, refresh -----------------------------------------------------

TEST_F(FragmentViewTest, FindsInTheFragmentAndInTheWholeText) {
    setLists(QStringLiteral("кот"), QString(), QString());
    BlockSize = 1;
    const QString text = QStringLiteral("аа\r\nбб\u00A0кот\r\nвв пёс\r\n");
    showRow(document(QStringLiteral("a.txt"), text), QStringLiteral("4"));
    ASSERT_EQ(Form2->fragment(), QStringLiteral("\r\nбб\u00A0кот"));

    platform::FindOptions options;
    options.text = QStringLiteral("кот");
    options.wholeWord = true;
    Form2->FindDialog1->setOptions(options);
    Form2->PageControl1->setCurrentIndex(0);
    Form2->FindDialog1Find();
    EXPECT_EQ(platform::MemoAdapter(Form2->RichEdit1).selectedText(), QStringLiteral("кот"));
    EXPECT_EQ(platform::MemoAdapter(Form2->RichEdit1).selectionStart(), 5);

    options.text = QStringLiteral("пёс");
    Form2->FindDialog1->setOptions(options);
    Form2->FindDialog1Find();
    EXPECT_EQ(desktop.messageTexts(), QStringList({"Искомая строка не найдена"}));
    EXPECT_EQ(desktop.beeps.size(), 1);

    Form2->PageControl1->setCurrentIndex(1);
    Form2->FindDialog1Find();
    EXPECT_EQ(platform::MemoAdapter(Form2->Memo1).selectedText(), QStringLiteral("пёс"));
    EXPECT_EQ(platform::MemoAdapter(Form2->Memo1).selectionStart(), 15);
}

TEST_F(FragmentViewTest, CtrlWheelZoomsBothPagesWithinLimits) {
    main();
    struct Case {
        int size;
        QList<int> deltas;
        int expected;
    };
    const Case cases[] = {
        {6, {120}, 6},         {48, {-120}, 48},   {10, {-120}, 11},     {10, {240}, 8},
        {10, {40, 40, 40}, 9}, {10, {40, 40}, 10}, {10, {-60, -60}, 11},  // small steps add up
    };
    for (const Case &c : cases) {
        for (QWidget *control : {static_cast<QWidget *>(Form2->Memo1), static_cast<QWidget *>(Form2->RichEdit1)}) {
            QFont font = control->font();
            font.setPointSize(c.size);
            control->setFont(font);
        }
        for (int delta : c.deltas) Form2->zoomByWheel(delta);
        EXPECT_EQ(Form2->Memo1->font().pointSize(), c.expected) << c.size;
        EXPECT_EQ(Form2->RichEdit1->font().pointSize(), c.expected) << c.size;
    }

    // Through the control itself: only with Ctrl held.
    QFont font = Form2->Memo1->font();
    font.setPointSize(10);
    Form2->Memo1->setFont(font);
    const QPointF at(5, 5);
    QWheelEvent plain(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Form2->RichEdit1->viewport(), &plain);
    EXPECT_EQ(Form2->Memo1->font().pointSize(), 10);
    QWheelEvent zoom(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Form2->RichEdit1->viewport(), &zoom);
    EXPECT_EQ(Form2->Memo1->font().pointSize(), 11);
    EXPECT_EQ(Form2->RichEdit1->font().pointSize(), 11);
}

TEST_F(FragmentViewTest, RefreshColoursWithTheCurrentLists) {
    setLists(QStringLiteral("кот"), QString(), QString());
    showRow(document(QStringLiteral("a.txt"), QStringLiteral("кот пёс\r\n")), QStringLiteral("0"));
    ASSERT_EQ(Form2->spans().size(), 1u);
    setLists(QString(), QStringLiteral("пёс"), QString());
    Form2->N9Click();
    ASSERT_EQ(Form2->spans().size(), 1u);
    EXPECT_EQ(Form2->spans()[0].kind, DesiredMatch);
    EXPECT_EQ(formatAt(Form2->RichEdit1, 0).fontWeight(), QFont::Normal);  // "кот" lost its colour
    EXPECT_EQ(formatAt(Form2->RichEdit1, 4).foreground().color(), QColor(0, 170, 0));
}

// ---- a whole search -----------------------------------------------------------

TEST_F(FragmentViewTest, SearchEndsInTheFragmentWindow) {
    TForm1 &w = main();
    QString text;
    for (int i = 0; i < 150; ++i) text += (i % 10 == 3 ? QStringLiteral("кота") : QStringLiteral("аа")) +
                                          (i % 12 == 11 ? QStringLiteral("\r\n") : QStringLiteral(" "));
    const QString path = document(QStringLiteral("search.txt"), text);
    w.setDocumentRows({{path, QStringLiteral(".TXT"), QString()}});
    w.Memo6->setPlainText(QStringLiteral("кот"));
    w.blockSizeBox->setCurrentText(QStringLiteral("100"));
    w.BitBtn8Click();
    platform::waitServingCalls(worker, 10000);

    EXPECT_EQ(w.resultsGrid().cell(1, 1), path);
    ASSERT_TRUE(Form2->hasFragment());
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_TRUE(Form6->isVisible());
    EXPECT_FALSE(Form2->spans().empty());
    for (const MatchSpan &span : Form2->spans())
        EXPECT_EQ(Form2->fragment().mid(span.start, span.length), QStringLiteral("кота"));
    EXPECT_FALSE(Form6->matches(0).isEmpty());
}

}  // namespace
