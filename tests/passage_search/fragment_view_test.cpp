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
#include "passage_search/ui/fragment_window.h"
#include "passage_search/ui/found_forms_window.h"
#include "platform/text_encodings.h"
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

// Adds to the main-window fixture a generated words.zip in the program folder and a block size of
// 100, so the dictionary can load when main() builds the windows.
class FragmentViewTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        passage_fixture::writeWordsZip(inProgram(QStringLiteral("words.zip")));
        session.blockSize = 100;
    }

    // The main window with its fragment and found-forms windows plugged in.
    MainWindow &main() {
        MainWindow &w = window();
        // The windows are built on the first call only, so every helper and test can call main()
        // and get the same pair of windows.
        if (!fragmentWindow) {
            foundFormsWindow = new FoundFormsWindow(&session.dictionary, &w);
            fragmentWindow = new FragmentWindow(session, foundFormsWindow, &w);
            bindFragmentView(w, *fragmentWindow);
            // The dictionary must have loaded from the words.zip written in SetUp by the time the
            // windows are bound.
            EXPECT_TRUE(session.dictionary.loaded.load());
            // Texts as written: the line-break repair only where a test asks for it.
            w.lineBreakItem->setChecked(false);
        }
        return w;
    }

    void setLists(const QString &required, const QString &desired, const QString &undesired) {
        main();
        prepareFilter(session.required, required, QString(), session.dictionary);
        prepareFilter(session.desired, desired, QString(), session.dictionary);
        prepareFilter(session.undesired, undesired, QString(), session.dictionary);
        // The excluding filter is always emptied here, so a test that wants one sets it after
        // setLists, as AnExcludingWordStaysPlain does.
        prepareFilter(session.excluding, QString(), QString(), session.dictionary);
    }

    // A UTF-8 document with a byte-order mark.
    QString document(const QString &name, const QString &text) {
        const QString path = files.filePath(name);
        writeBytes(path, QByteArray("\xEF\xBB\xBF") + text.toUtf8());
        return path;
    }

    void showRow(const QString &path, const QString &offset) {
        // One result row of ten cells, with path, type and offset first and fixed values after
        // them, is selected and then shown through the main window's own showCurrentResult.
        platform::GridAdapter &grid = main().resultsGrid();
        grid.setRows({{path, QStringLiteral(".TXT"), offset, "1", "1", "0", "0", "1", "0", "0"}});
        grid.setCurrentRow(1);
        main().showCurrentResult();
    }

    // The control's characters between two control positions, breaks as CR LF.
    static QString controlText(QTextEdit *edit, int from, int to) {
        QTextCursor c(edit->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        QString text = c.selection().toRawText();
        // A selection's raw text marks each paragraph break as U+2029; turning it into CR LF lets
        // the result be compared with the fragment text.
        text.replace(QChar(0x2029), QStringLiteral("\r\n"));
        return text;
    }

    static QTextCharFormat formatAt(QTextEdit *edit, int position) {
        QTextCursor c(edit->document());
        // QTextCursor::charFormat gives the format of the character before the cursor, so the
        // cursor goes one past the position asked for.
        c.setPosition(position + 1);
        return c.charFormat();
    }

    // The windows main() plugs into the main window.
    FoundFormsWindow *foundFormsWindow = nullptr;
    FragmentWindow *fragmentWindow = nullptr;
};

TEST_F(FragmentViewTest, ColoursEveryMatchExactlyInTheControl) {
    setLists(QStringLiteral("кот\r\nрыжий кот"), QStringLiteral("пёс"), QStringLiteral("кто"));
    const QString text = QStringLiteral(
        "аа аа\r\n"
        "Кота видели, а коту и кот\r\n"
        "пса\u00A0псу и кто рыжий\r\n"
        "кот\r\n");
    showRow(document(QStringLiteral("a.txt"), text), QStringLiteral("0"));

    ASSERT_TRUE(fragmentWindow->hasFragment());
    EXPECT_EQ(fragmentWindow->fragment(), text);
    EXPECT_EQ(fragmentWindow->windowTitle(), QStringLiteral("Результаты поиска"));
    // Indexed by span kind, in the order of the three lists: required is blue, desired green and
    // undesired red.
    const QColor colours[3] = {QColor(0, 0, 255), QColor(0, 170, 0), QColor(255, 0, 0)};
    // The phrase match "рыжий\r\nкот" crosses a line break, and its last word also matches "кот"
    // on its own, so the last two spans overlap.
    const QStringList expected = {"Кота", "коту", "кот", "пса", "псу", "кто", "рыжий\r\nкот", "кот"};
    const std::vector<MatchSpan> &spans = fragmentWindow->spans();
    ASSERT_EQ(int(spans.size()), expected.size());

    // Maps fragment offsets to control positions, where CR LF is a single paragraph separator. For
    // example, "Кота" starts at 7 in the fragment ("аа аа" is 5, plus CR LF) and at 6 in the
    // control.
    const ControlPositions position(fragmentWindow->fragment());
    QTextDocument *doc = fragmentWindow->fragmentView->document();
    // Marks every control position inside some span, so the second loop can check that nothing
    // else is bold.
    std::vector<bool> coloured(doc->characterCount(), false);
    for (size_t i = 0; i < spans.size(); ++i) {
        const int from = position(spans[i].start), to = position(spans[i].start + spans[i].length);
        EXPECT_EQ(controlText(fragmentWindow->fragmentView, from, to), expected[int(i)]) << i;
        for (int p = from; p < to; ++p) {
            coloured[p] = true;
            // The break inside the phrase span is a paragraph separator; it counts as covered but
            // is not checked for colour or weight.
            if (doc->characterAt(p) == QChar(0x2029)) continue;
            const QTextCharFormat f = formatAt(fragmentWindow->fragmentView, p);
            EXPECT_EQ(f.foreground().color(), colours[spans[i].kind]) << i << " at " << p;
            EXPECT_EQ(f.fontWeight(), QFont::Bold) << i << " at " << p;
        }
    }
    // Everything else is plain.
    for (int p = 0; p + 1 < doc->characterCount(); ++p) {
        // The loop bound leaves out the last position, the document's closing separator that
        // characterCount includes.
        if (coloured[p] || doc->characterAt(p) == QChar(0x2029)) continue;
        EXPECT_NE(formatAt(fragmentWindow->fragmentView, p).fontWeight(), QFont::Bold) << p;
    }
    // The no-break space survives in the control.
    EXPECT_TRUE(platform::MemoAdapter(fragmentWindow->fragmentView).text().contains(QChar(0x00A0)));
}

TEST_F(FragmentViewTest, HandsTheWindowsMatchesToTheFoundFormsWindow) {
    setLists(QStringLiteral("кот"), QStringLiteral("пёс"), QStringLiteral("кто"));
    const QString text = QStringLiteral("Кота видели, а коту и кот\r\nпса псу и кто\r\n");
    showRow(document(QStringLiteral("a.txt"), text), QStringLiteral("0"));
    // Tab 0 gets the required matches, tab 1 the desired and tab 2 the undesired, each in text
    // order with its case as written.
    EXPECT_EQ(foundFormsWindow->matches(0), QStringList({"Кота", "коту", "кот"}));
    EXPECT_EQ(foundFormsWindow->matches(1), QStringList({"пса", "псу"}));
    EXPECT_EQ(foundFormsWindow->matches(2), QStringList({"кто"}));
    EXPECT_TRUE(fragmentWindow->isVisible());
    EXPECT_TRUE(foundFormsWindow->isVisible());
    EXPECT_EQ(foundFormsWindow->StatusPanels[0]->text(), QStringLiteral("Элементов: 3"));
    // Three elements reduce to the single word "Кот", as the status bar shows.
    EXPECT_EQ(foundFormsWindow->StatusPanels[2]->text(), QStringLiteral("Слов: 1"));
}

TEST_F(FragmentViewTest, AnExcludingWordStaysPlain) {
    setLists(QStringLiteral("кот"), QString(), QString());
    prepareFilter(session.excluding, QStringLiteral("кто"), QString(), session.dictionary);
    showRow(document(QStringLiteral("a.txt"), QStringLiteral("кот и кто\r\n")), QStringLiteral("0"));
    // Only "кот" is coloured; the excluding word "кто" gets no span.
    ASSERT_EQ(fragmentWindow->spans().size(), 1u);
    EXPECT_EQ(fragmentWindow->fragment().mid(fragmentWindow->spans()[0].start, fragmentWindow->spans()[0].length), QStringLiteral("кот"));
}

TEST_F(FragmentViewTest, SelectsTheFragmentInTheWholeText) {
    setLists(QStringLiteral("кот"), QString(), QString());
    session.blockSize = 2;
    const QString text = QStringLiteral("аа\r\nбб бб\r\nвв\r\n");
    // Offset 4 lies in the second line; with a block size of 2, the expected fragment runs from
    // the break before that line, at position 2, to the end of "бб бб".
    showRow(document(QStringLiteral("a.txt"), text), QStringLiteral("4"));
    EXPECT_EQ(fragmentWindow->fragment(), QStringLiteral("\r\nбб бб"));
    EXPECT_EQ(fragmentWindow->documentText(), text);
    platform::MemoAdapter source(fragmentWindow->sourceView);
    EXPECT_EQ(source.text(), text);
    // The source page holds the whole text and selects the fragment inside it, starting at 2, just
    // after "аа".
    EXPECT_EQ(source.selectionStart(), 2);
    EXPECT_EQ(source.selectedText(), QStringLiteral("\r\nбб бб"));
    // The fragment control shows an empty first line, then the window's line.
    EXPECT_EQ(fragmentWindow->fragmentView->document()->blockCount(), 2);
    EXPECT_EQ(fragmentWindow->fragmentView->document()->lastBlock().text(), QStringLiteral("бб бб"));
}

TEST_F(FragmentViewTest, MissingFileOrEmptyPathLeavesTheViewer) {
    setLists(QStringLiteral("кот"), QString(), QString());
    const QString path = document(QStringLiteral("a.txt"), QStringLiteral("кот\r\n"));
    showRow(path, QStringLiteral("0"));
    // The fragment control's text is kept here to show that the failed rows below leave it
    // untouched.
    const QString before = platform::MemoAdapter(fragmentWindow->fragmentView).text();

    showRow(files.filePath(QStringLiteral("gone.txt")), QStringLiteral("0"));
    EXPECT_EQ(desktop.messageTexts(), QStringList({"Файл не найден!"}));
    // An empty path is passed over without a message, so the count stays at the one message above.
    showRow(QString(), QStringLiteral("0"));
    EXPECT_EQ(desktop.messages.size(), 1);
    EXPECT_EQ(platform::MemoAdapter(fragmentWindow->fragmentView).text(), before);
    EXPECT_EQ(platform::MemoAdapter(fragmentWindow->sourceView).text(), QStringLiteral("кот\r\n"));
}

TEST_F(FragmentViewTest, ConversionErrorShowsItsMessageAndKeepsTheViewer) {
    setLists(QStringLiteral("кот"), QString(), QString());
    showRow(document(QStringLiteral("a.txt"), QStringLiteral("кот\r\n")), QStringLiteral("0"));
    const QString broken = files.filePath(QStringLiteral("broken.docx"));
    // A .docx that is not a zip archive, so its conversion fails with an error text.
    writeBytes(broken, "not a zip archive");
    showRow(broken, QStringLiteral("0"));
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_FALSE(desktop.messages[0].text.isEmpty());
    EXPECT_EQ(fragmentWindow->fragment(), QStringLiteral("кот\r\n"));
    EXPECT_EQ(platform::MemoAdapter(fragmentWindow->fragmentView).text(), QStringLiteral("кот\r\n"));
}

TEST_F(FragmentViewTest, EmptyDocumentShowsAnEmptyFragment) {
    setLists(QStringLiteral("кот"), QString(), QString());
    showRow(document(QStringLiteral("a.txt"), QStringLiteral("кот\r\n")), QStringLiteral("0"));
    // An empty file is not an error: no message is shown, and the fragment and spans are emptied
    // rather than left over from a.txt.
    showRow(document(QStringLiteral("empty.txt"), QString()), QStringLiteral("0"));
    EXPECT_TRUE(desktop.messages.isEmpty());
    EXPECT_EQ(fragmentWindow->fragment(), QString());
    EXPECT_TRUE(fragmentWindow->spans().empty());
}

TEST_F(FragmentViewTest, KeepsTheLastDocumentUntilItOrTheOptionChanges) {
    setLists(QStringLiteral("кот"), QString(), QString());
    const QString path = document(QStringLiteral("a.txt"), QStringLiteral("кот идёт\r\nдомой.\r\n"));
    // With the line-break repair on, "идёт\r\nдомой." is joined into one line, as documentText
    // shows below.
    main().lineBreakItem->setChecked(true);
    showRow(path, QStringLiteral("0"));
    const int revision = fragmentWindow->sourceView->document()->revision();
    showRow(path, QStringLiteral("4"));
    // Showing another offset of the same file reuses the kept document, so only one conversion has
    // been made.
    EXPECT_EQ(fragmentWindow->conversions(), 1);
    EXPECT_EQ(fragmentWindow->documentText(), QStringLiteral("кот идёт домой.\r\n"));  // repaired
    EXPECT_EQ(fragmentWindow->sourceView->document()->revision(), revision);  // the whole text not put in again

    // Typed over in the page, it is put back by the next display.
    fragmentWindow->sourceView->insertPlainText(QStringLiteral("x"));
    showRow(path, QStringLiteral("0"));
    EXPECT_EQ(platform::MemoAdapter(fragmentWindow->sourceView).text(), QStringLiteral("кот идёт домой.\r\n"));

    // Toggling the option shows the result again, now without the repair.
    main().lineBreakItem->trigger();
    EXPECT_FALSE(main().lineBreakItem->isChecked());
    // The toggle alone brings the second conversion; no showRow is called before it.
    EXPECT_EQ(fragmentWindow->conversions(), 2);
    EXPECT_EQ(fragmentWindow->documentText(), QStringLiteral("кот идёт\r\nдомой.\r\n"));
}

// ---- save and copy --------------------------------------------------------

TEST_F(FragmentViewTest, SavesTheFragmentAsLinesInTheChosenEncoding) {
    setLists(QStringLiteral("кот"), QString(), QString());
    session.blockSize = 2;
    showRow(document(QStringLiteral("a.txt"), QStringLiteral("аа\r\nбб бб\r\nвв\r\n")), QStringLiteral("4"));
    ASSERT_EQ(fragmentWindow->fragment(), QStringLiteral("\r\nбб бб"));

    // FakeDesktop::accept answers the next file dialog with a path and an encoding index; here
    // that index is 4, the same one the dialog preselects.
    desktop.fileAnswers.append(platform::FakeDesktop::accept(files.filePath(QStringLiteral("frag")), 4));
    fragmentWindow->saveAll();
    ASSERT_EQ(desktop.fileRequests.size(), 1);
    EXPECT_TRUE(desktop.fileRequests[0].withEncoding);
    EXPECT_EQ(desktop.fileRequests[0].encodingIndex, 4);  // UTF-8 preselected
    EXPECT_EQ(desktop.fileRequests[0].filter, QStringLiteral("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*"));
    // "frag" is saved as "frag.txt". The fragment is written as lines, so its leading break stays
    // and a CR LF is added after "бб бб".
    EXPECT_EQ(readBytes(files.filePath(QStringLiteral("frag.txt"))),
              QByteArray("\xEF\xBB\xBF\r\n") + QStringLiteral("бб бб").toUtf8() + "\r\n");

    desktop.fileAnswers.append(platform::FakeDesktop::accept(files.filePath(QStringLiteral("FRAG.TXT")), 0));
    fragmentWindow->save();
    // A name that already ends in ".TXT" gets no extension added, and encoding 0 writes no
    // byte-order mark.
    EXPECT_EQ(readBytes(files.filePath(QStringLiteral("FRAG.TXT"))), QByteArray("\r\n\xE1\xE1 \xE1\xE1\r\n"));

    platform::FileDialogResult all = platform::FakeDesktop::accept(files.filePath(QStringLiteral("plain")), 2);
    // Filter 1 is "Все файлы", so the name stays "plain" and no "plain.txt" appears.
    all.filterIndex = 1;
    desktop.fileAnswers.append(all);
    fragmentWindow->saveAll();
    EXPECT_TRUE(readBytes(files.filePath(QStringLiteral("plain"))).startsWith("\xFF\xFE\r\0"));
    EXPECT_FALSE(QFileInfo::exists(files.filePath(QStringLiteral("plain.txt"))));

    // Cancelled: nothing written.
    fragmentWindow->saveAll();
    EXPECT_TRUE(desktop.messages.isEmpty());
}

TEST_F(FragmentViewTest, SavingInAnEncodingThatCannotHoldTheTextAsksFirst) {
    setLists(QStringLiteral("кот"), QString(), QString());
    showRow(document(QStringLiteral("a.txt"), QStringLiteral("кот пёс\r\n")), QStringLiteral("0"));
    ASSERT_TRUE(fragmentWindow->fragment().contains(QStringLiteral("кот")));
    const QString path = files.filePath(QStringLiteral("frag.txt"));
    // ASCII cannot hold the Cyrillic text, so saving first asks a question that names the encoding
    // and the path.
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, platform::Ascii));
    fragmentWindow->saveAll();   // "Нет": nothing written
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].question);
    EXPECT_TRUE(desktop.messages[0].text.contains(QStringLiteral("ASCII"))) << desktop.messages[0].text.toStdString();
    EXPECT_TRUE(desktop.messages[0].text.contains(path));
    EXPECT_FALSE(QFileInfo::exists(path));

    desktop.answers.append(true);
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, platform::Ascii));
    fragmentWindow->saveAll();
    // Once the answer is yes, the file holds exactly what fragmentFileBytes makes of the fragment
    // in ASCII.
    EXPECT_EQ(readBytes(path), fragmentFileBytes(fragmentWindow->fragment(), platform::Ascii));
}

TEST_F(FragmentViewTest, SelectionCommandsNeedASelection) {
    setLists(QStringLiteral("кот"), QString(), QString());
    showRow(document(QStringLiteral("a.txt"), QStringLiteral("кот\r\nпёс\r\n")), QStringLiteral("0"));
    desktop.clipboardText = QStringLiteral("before");
    fragmentWindow->saveSelection();
    fragmentWindow->copySelection();
    fragmentWindow->copyFromShownPage();
    // Each of the three commands shows the same message, opens no file dialog and leaves the
    // clipboard alone.
    EXPECT_EQ(desktop.messageTexts(), QStringList(3, QStringLiteral("Сначала выделите текст!")));
    EXPECT_TRUE(desktop.fileRequests.isEmpty());
    EXPECT_EQ(desktop.clipboardText, QStringLiteral("before"));

    // select takes a start and a length over the text with CR LF breaks: (2, 4) covers "т", CR, LF
    // and "п".
    platform::MemoAdapter(fragmentWindow->fragmentView).select(2, 4);
    fragmentWindow->copySelection();
    EXPECT_EQ(desktop.clipboardText, QStringLiteral("т\r\nп"));
    fragmentWindow->copyAll();
    EXPECT_EQ(desktop.clipboardText, QStringLiteral("кот\r\nпёс\r\n"));

    desktop.fileAnswers.append(platform::FakeDesktop::accept(files.filePath(QStringLiteral("sel.txt")), 4));
    fragmentWindow->saveSelection();
    // Saved as lines in encoding 4, the selection gets a CR LF after its last line, "п".
    EXPECT_EQ(readBytes(files.filePath(QStringLiteral("sel.txt"))), QByteArray("\xEF\xBB\xBF\xD1\x82\r\n\xD0\xBF\r\n"));
}

TEST_F(FragmentViewTest, CtrlCCopiesPlainTextThroughTheWindowsCommand) {
    setLists(QStringLiteral("кот"), QString(), QString());
    showRow(document(QStringLiteral("a.txt"), QStringLiteral("кот пёс\r\n")), QStringLiteral("0"));
    platform::MemoAdapter(fragmentWindow->fragmentView).select(0, 3);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    // A Ctrl+C key press on the control goes to the window's copy command, which puts only the
    // selected text on the clipboard.
    QApplication::sendEvent(fragmentWindow->fragmentView, &press);
    EXPECT_EQ(desktop.clipboardText, QStringLiteral("кот"));

    // The control's own copy (drag, selection) carries plain text only.
    platform::MemoAdapter(fragmentWindow->fragmentView).select(0, 7);
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    override.ignore();  // as the shortcut map sends it
    QApplication::sendEvent(fragmentWindow->fragmentView, &override);
    EXPECT_FALSE(override.isAccepted());  // the window's shortcut takes it
}

TEST_F(FragmentViewTest, ResultsMenuItemsActOnceAFragmentWasShown) {
    // Before any fragment has been shown, both menu items do nothing: no dialog opens and no
    // clipboard text is set.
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
    // With block size 1, the fragment is the break plus the line with "кот", so "пёс" in the third
    // line lies outside it.
    session.blockSize = 1;
    const QString text = QStringLiteral("аа\r\nбб\u00A0кот\r\nвв пёс\r\n");
    showRow(document(QStringLiteral("a.txt"), text), QStringLiteral("4"));
    ASSERT_EQ(fragmentWindow->fragment(), QStringLiteral("\r\nбб\u00A0кот"));

    platform::FindOptions options;
    options.text = QStringLiteral("кот");
    options.wholeWord = true;
    fragmentWindow->findDialog->setOptions(options);
    // Page 0 shows the fragment and page 1 the whole text; findNext searches the page in front.
    fragmentWindow->pages->setCurrentIndex(0);
    fragmentWindow->findNext();
    EXPECT_EQ(platform::MemoAdapter(fragmentWindow->fragmentView).selectedText(), QStringLiteral("кот"));
    // Positions count CR LF as two: the fragment's "\r\n", "бб" and the no-break space put "кот"
    // at 5. Whole-word matching accepts the no-break space as a word edge.
    EXPECT_EQ(platform::MemoAdapter(fragmentWindow->fragmentView).selectionStart(), 5);

    options.text = QStringLiteral("пёс");
    fragmentWindow->findDialog->setOptions(options);
    fragmentWindow->findNext();
    EXPECT_EQ(desktop.messageTexts(), QStringList({"Искомая строка не найдена"}));
    EXPECT_EQ(desktop.beeps.size(), 1);

    fragmentWindow->pages->setCurrentIndex(1);
    fragmentWindow->findNext();
    EXPECT_EQ(platform::MemoAdapter(fragmentWindow->sourceView).selectedText(), QStringLiteral("пёс"));
    // In the whole text "пёс" is at 15: "аа\r\n" is 4, the second line with its CR LF adds 8, and
    // "вв " adds 3.
    EXPECT_EQ(platform::MemoAdapter(fragmentWindow->sourceView).selectionStart(), 15);
}

TEST_F(FragmentViewTest, CtrlWheelZoomsBothPagesWithinLimits) {
    main();
    struct Case {
        int size;
        QList<int> deltas;
        int expected;
    };
    // A positive delta shrinks and a negative one grows, one point per 120 units, within 6 and 48
    // points. Partial deltas add up, so three steps of 40 shrink 10 to 9 while two steps of 40
    // leave it at 10.
    const Case cases[] = {
        {6, {120}, 6},         {48, {-120}, 48},   {10, {-120}, 11},     {10, {240}, 8},
        {10, {40, 40, 40}, 9}, {10, {40, 40}, 10}, {10, {-60, -60}, 11},  // small steps add up
    };
    for (const Case &c : cases) {
        // Both pages are set to the same size before each case, so the check shows that the two
        // move together.
        for (QWidget *control : {static_cast<QWidget *>(fragmentWindow->sourceView), static_cast<QWidget *>(fragmentWindow->fragmentView)}) {
            QFont font = control->font();
            font.setPointSize(c.size);
            control->setFont(font);
        }
        for (int delta : c.deltas) fragmentWindow->zoomByWheel(delta);
        EXPECT_EQ(fragmentWindow->sourceView->font().pointSize(), c.expected) << c.size;
        EXPECT_EQ(fragmentWindow->fragmentView->font().pointSize(), c.expected) << c.size;
    }

    // Through the control itself: only with Ctrl held.
    QFont font = fragmentWindow->sourceView->font();
    font.setPointSize(10);
    fragmentWindow->sourceView->setFont(font);
    const QPointF at(5, 5);
    QWheelEvent plain(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Without Ctrl, the wheel leaves the size at 10.
    QApplication::sendEvent(fragmentWindow->fragmentView->viewport(), &plain);
    EXPECT_EQ(fragmentWindow->sourceView->font().pointSize(), 10);
    QWheelEvent zoom(at, at, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(fragmentWindow->fragmentView->viewport(), &zoom);
    // With Ctrl, -120 on the fragment page's viewport sets both pages to 11.
    EXPECT_EQ(fragmentWindow->sourceView->font().pointSize(), 11);
    EXPECT_EQ(fragmentWindow->fragmentView->font().pointSize(), 11);
}

TEST_F(FragmentViewTest, RefreshColoursWithTheCurrentLists) {
    setLists(QStringLiteral("кот"), QString(), QString());
    showRow(document(QStringLiteral("a.txt"), QStringLiteral("кот пёс\r\n")), QStringLiteral("0"));
    ASSERT_EQ(fragmentWindow->spans().size(), 1u);
    setLists(QString(), QStringLiteral("пёс"), QString());
    // refreshColours recolours the fragment already shown, using the lists as they are now.
    fragmentWindow->refreshColours();
    ASSERT_EQ(fragmentWindow->spans().size(), 1u);
    EXPECT_EQ(fragmentWindow->spans()[0].kind, DesiredMatch);
    EXPECT_EQ(formatAt(fragmentWindow->fragmentView, 0).fontWeight(), QFont::Normal);  // "кот" lost its colour
    // formatAt(…, 4) reads "п", the first letter of "пёс", which is now coloured as desired.
    EXPECT_EQ(formatAt(fragmentWindow->fragmentView, 4).foreground().color(), QColor(0, 170, 0));
}

// ---- a whole search -----------------------------------------------------------

TEST_F(FragmentViewTest, SearchEndsInTheFragmentWindow) {
    MainWindow &w = main();
    QString text;
    // 150 words, with "кота" at every tenth word from i = 3 (15 in all), a CR LF after every
    // twelfth word and a blank elsewhere.
    for (int i = 0; i < 150; ++i) text += (i % 10 == 3 ? QStringLiteral("кота") : QStringLiteral("аа")) +
                                          (i % 12 == 11 ? QStringLiteral("\r\n") : QStringLiteral(" "));
    const QString path = document(QStringLiteral("search.txt"), text);
    w.setDocumentRows({{path, QStringLiteral(".TXT"), QString()}});
    w.requiredList->setPlainText(QStringLiteral("кот"));
    w.blockSizeBox->setCurrentText(QStringLiteral("100"));
    w.runSearch();
    // The search finishes on session.worker; waiting for it to serve its calls comes before any
    // check.
    platform::waitServingCalls(session.worker, 10000);

    EXPECT_EQ(w.resultsGrid().cell(1, 1), path);
    ASSERT_TRUE(fragmentWindow->hasFragment());
    EXPECT_TRUE(fragmentWindow->isVisible());
    EXPECT_TRUE(foundFormsWindow->isVisible());
    EXPECT_FALSE(fragmentWindow->spans().empty());
    // Every span in the fragment is "кота", the only form of the required word in the text.
    for (const MatchSpan &span : fragmentWindow->spans())
        EXPECT_EQ(fragmentWindow->fragment().mid(span.start, span.length), QStringLiteral("кота"));
    EXPECT_FALSE(foundFormsWindow->matches(0).isEmpty());
}

}  // namespace
