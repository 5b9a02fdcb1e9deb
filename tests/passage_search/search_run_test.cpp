// The search button's run with stand-in widgets: the checks and their
// messages, a whole search behind the progress dialog, an abort, and the
// delivery into the results grid.

#include "common/convert_x.h"
#include "common/search_results.h"
#include "common/string_filter.h"
#include "common/word_forms.h"
#include "passage_search/engine/passage_scan.h"
#include "passage_search/engine/program_state.h"
#include "passage_search/engine/search_session.h"
#include "passage_search/engine/results_table.h"
#include "passage_search/engine/search_query.h"
#include "passage_search/engine/word_forms_loader.h"
#include "common/documents/ui/document_progress_dialog.h"
#include "passage_search/ui/search_run.h"
#include "passage_search/ui/search_worker.h"
#include "platform/cp1251.h"
#include "platform/thread_helpers.h"
#include "platform/ui/fake_desktop.h"
#include "platform/ui/grid_adapter.h"
#include "tests/passage_search/passage_dictionary_fixture.h"

#include "tests/support/qt_app.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QProgressBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace marlowick;

namespace {

using test_support::testApp;

// Writes the dictionary archive the session reads in SetUp: four CRLF-ended lines, the first
// holding кот with its forms and the second пёс with its forms, so a query for кот can match the
// коты that catText places.
void writeWordsZip(const QString &path) {
    passage_fixture::writeWordsZip(path, "кот кота коту коты котов \r\nпёс пса псу псы \r\nдом дома дому \r\nи \r\n");
}

// A text of `words` words in which every fifth word is a form of кот.
QString catText(int words, int seed) {
    // Several pool words are dictionary forms too (пёс, дом, дома), so queries for пёс or
    // ignored-list entries have something to hit besides коты.
    const QStringList pool = {"дом", "и", "пёс", "окно", "дома"};
    QString text;
    for (int i = 0; i < words; ++i) {
        // Every word whose index plus seed is a multiple of 5 is коты; any other word is taken
        // from the pool at (i * 7 + seed) % 5, e.g. i = 1, seed 0 gives index 2, "пёс".
        text += (i + seed) % 5 == 0 ? QStringLiteral("коты") : pool[(i * 7 + seed) % pool.size()];
        // A full stop and CRLF follow words 10, 21, 32 and so on, so the text holds sentences and
        // line breaks as well as plain spaces.
        text += i % 11 == 10 ? QStringLiteral(".\r\n") : QStringLiteral(" ");
    }
    return text;
}

// Builds one SearchWindow wired to widgets owned by `window` and to lambdas over the fixture's
// `documents` and `lists`, so a test only fills those fields and calls startPassageSearch; the
// counters show how often the result and tab hooks ran.
class SearchRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApp();
        ASSERT_TRUE(dir.isValid());
        writeWordsZip(dir.filePath(QStringLiteral("words.zip")));
        // The dictionary must be read before any search; otherwise startPassageSearch refuses with
        // the waiting message, as RequiredWordsAlone... shows by clearing `loaded` again.
        session.dictionary.init(dir.filePath(QStringLiteral("words.zip")));
        ASSERT_TRUE(session.dictionary.read());
        session.converter.setTempDir(dir.path());

        table = new QTableWidget(&window);
        grid = std::make_unique<platform::GridAdapter>(table);
        // Eleven header cells: a first column, then the document path and type, then eight numeric
        // cells, matching the cell(1, 1) and cell(2, 1) checks and numericCells' mid(2).
        grid->setHeaders(QStringList(11, QStringLiteral("h")));
        grid->clear();
        ratingBox = new QCheckBox(&window);
        blockBox = new QComboBox(&window);
        blockBox->setEditable(true);
        blockBox->setEditText(QStringLiteral("100"));
        repair = new QAction(&window);
        repair->setCheckable(true);
        // The ticked repair action is what later shows up as session.deleteUnnecessaryLineBreaks
        // after a search.
        repair->setChecked(true);
        dialog = new common::DocumentProgressDialog(&window);

        search.session = &session;
        search.window = &window;
        // Both lambdas read the fixture fields at call time, so edits to `documents` or `lists`
        // between two searches are picked up by the next one without rewiring.
        search.documents = [this] { return documents; };
        search.listText = [this](int list) { return lists[list]; };
        search.ratingBox = ratingBox;
        search.blockSizeBox = blockBox;
        search.repairOption = repair;
        search.results = grid.get();
        // The two hooks only count calls; tests compare the counters to check that a search showed
        // the first result and the results tab once.
        search.showCurrentResult = [this] { ++fragmentShown; };
        search.showResultsTab = [this] { ++tabShown; };
    }

    void TearDown() override {
        // The worker thread and the word-forms loader are waited on for up to ten seconds before
        // deletion, so no thread still runs when the session and widgets go away.
        platform::waitServingCalls(session.worker, 10000);
        delete session.worker;
        session.worker = nullptr;
        if (session.wordFormsLoader) {
            platform::waitServingCalls(session.wordFormsLoader, 10000);
            delete session.wordFormsLoader;
            session.wordFormsLoader = nullptr;
        }
    }

    // Writes UTF-8 without a BOM and appends the row with the type derived from the path, so the
    // search sees the document in the order of the calls.
    QString addDocument(const QString &name, const QString &text) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        documents.append({path, common::documentType(path), QString()});
        return path;
    }

    // What the engine alone finds in the listed documents.
    ResultRows expectedRows(int blockSize, bool addRequire, int documentCount = -1) {
        // Runs the engine directly with the same filters, block size and rating flag, so grid
        // checks compare against the engine instead of hand-written rows; `documentCount` limits
        // the run to the first documents, as an aborted search does.
        common::StringFilter filters[4];
        // Filter q is built from list q with list 4 as the ignored lines, the same mapping the
        // search uses for the required, desired, undesired and excluding lists.
        for (int q = 0; q < 4; ++q) prepareFilter(filters[q], lists[q], lists[4], session.dictionary);
        common::SearchResults results;
        results.init(blockSize);
        results.addRequire = addRequire;
        common::ConvertX converter;
        converter.setTempDir(dir.path());
        PassageScanner scanner(session.dictionary, {&filters[0], &filters[1], &filters[2], &filters[3]}, results,
                               blockSize);
        const int count = documentCount < 0 ? int(documents.size()) : documentCount;
        // The index d goes into each result so that rowsFromSearch can map it back to the path and
        // type in `documents`.
        for (int d = 0; d < count; ++d) scanner.searchFile(converter, documents[d].path, d, true);
        return rowsFromSearch(results, documents);
    }

    // Members are built in declaration order, so this has to stay above `window` and every other
    // widget member.
    QApplication &app = testApp();  // before any widget
    QTemporaryDir dir;
    platform::FakeDesktop desktop;
    SearchSession session;
    QWidget window;
    QTableWidget *table;
    std::unique_ptr<platform::GridAdapter> grid;
    QCheckBox *ratingBox;
    QComboBox *blockBox;
    QAction *repair;
    common::DocumentProgressDialog *dialog;
    SearchWindow search;
    common::DocumentRows documents;
    // Index 0 is the required list, 2 and 3 the undesired and excluding lists, 4 the ignored lines
    // that prepareFilter strips from the others; tests use 1 for the plain keywords.
    QString lists[5];
    int fragmentShown = 0;
    int tabShown = 0;
};

}  // namespace

// The document check comes first: keywords are set, yet the only message is about the empty set
// and no worker is created.
TEST_F(SearchRunTest, EmptyDocumentListIsRefusedFirst) {
    lists[1] = QStringLiteral("кот");
    startPassageSearch(search, *dialog);
    EXPECT_EQ(desktop.messageTexts(), QStringList{QStringLiteral("Добавьте файлы в набор!")});
    EXPECT_EQ(session.worker, nullptr);
}

// Undesired and excluding words do not count as keywords, so a search needs list 0 or list 1.
TEST_F(SearchRunTest, UndesiredAndExcludingWordsAloneAreRefused) {
    addDocument(QStringLiteral("a.txt"), catText(200, 0));
    lists[2] = QStringLiteral("кот");
    lists[3] = QStringLiteral("пёс");
    startPassageSearch(search, *dialog);
    EXPECT_EQ(desktop.messageTexts(), QStringList{QStringLiteral("Введите ключевые слова!")});
}

TEST_F(SearchRunTest, RequiredWordsAloneTickTheRatingBoxEvenWhenTheDictionaryWaits) {
    addDocument(QStringLiteral("a.txt"), catText(200, 0));
    lists[0] = QStringLiteral("кот");
    session.dictionary.loaded = false;  // still loading
    startPassageSearch(search, *dialog);
    // The rating box is ticked before the dictionary check, so it stays ticked even though the
    // search is refused.
    EXPECT_TRUE(ratingBox->isChecked());
    EXPECT_EQ(desktop.messageTexts(), QStringList{QStringLiteral("Подождите пока инициализируется класс словофром!")});
    EXPECT_EQ(session.worker, nullptr);
}

TEST_F(SearchRunTest, FailedDictionaryIsReportedInsteadOfWaiting) {
    addDocument(QStringLiteral("a.txt"), catText(200, 0));
    lists[1] = QStringLiteral("кот");
    session.dictionary.loaded = false;
    // A loader whose load function returns false is run to completion first, so the search finds a
    // finished, failed loader and reports the failure instead of asking to wait.
    session.wordFormsLoader = new WordFormsLoader(&window, [] { return false; }, {});
    session.wordFormsLoader->start();
    platform::waitServingCalls(session.wordFormsLoader, 10000);
    startPassageSearch(search, *dialog);
    EXPECT_EQ(desktop.messageTexts(), QStringList{QStringLiteral("Не удалось загрузить словарь словоформ (words.zip)!")});
}

TEST_F(SearchRunTest, SearchFillsTheResultsGridAndShowsTheFirstPassage) {
    for (int d = 0; d < 4; ++d) addDocument(QStringLiteral("d%1.txt").arg(d), catText(150 + 40 * d, d));
    // A capital letter, a blank line and trailing spaces; list 4 also names пёс, and the expected
    // rows go through the same prepareFilter, so both sides see the same cleaned list.
    lists[1] = QStringLiteral("Кот \r\n\r\nпёс");
    lists[2] = QStringLiteral("окно");
    lists[4] = QStringLiteral("пёс");
    blockBox->setEditText(QStringLiteral(" 50"));
    startPassageSearch(search, *dialog);

    EXPECT_TRUE(desktop.messages.isEmpty());
    // " 50" is raised to the minimum of 100 words for the session while the combo box keeps the
    // text the user typed.
    EXPECT_EQ(session.blockSize, 100);
    EXPECT_EQ(blockBox->currentText(), QStringLiteral(" 50"));
    const ResultRows expected = expectedRows(100, false);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(grid->rows(), expected);
    EXPECT_EQ(grid->cell(0, 1), QStringLiteral("1"));
    // Row 1 is the first result; it becomes current and showCurrentResult runs once for it.
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(fragmentShown, 1);
    EXPECT_EQ(tabShown, 1);
    EXPECT_FALSE(dialog->isVisible());
    // After the last document the dialog is hidden but keeps its final captions: 100% in the title
    // and 4 of 4 files.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Поиск информации (100%)"));
    EXPECT_EQ(dialog->countBox_->title(), QStringLiteral("Обработано файлов: 4 из 4"));
    EXPECT_EQ(dialog->progressBar_->maximum(), 4);
    EXPECT_EQ(dialog->progressBar_->value(), 4);
    EXPECT_EQ(session.currentDocument.load(), 4);
    EXPECT_EQ(session.currentPath, documents.last().path);
    EXPECT_TRUE(session.deleteUnnecessaryLineBreaks);

    // The next search starts with fresh captions.
    documents.removeLast();
    lists[1] = QStringLiteral("коты");
    // A second search over three documents must reset the counts, or the caption would still read
    // 4 of 4.
    startPassageSearch(search, *dialog);
    EXPECT_EQ(grid->rows(), expectedRows(100, false));
    EXPECT_EQ(dialog->countBox_->title(), QStringLiteral("Обработано файлов: 3 из 3"));
}

TEST_F(SearchRunTest, AbortAfterTheThirdDocumentShowsWhatWasFound) {
    for (int d = 0; d < 10; ++d) addDocument(QStringLiteral("d%1.txt").arg(d), catText(120, d));
    lists[0] = QStringLiteral("кот");
    // progressShown fires as each document is reported, so interrupting at 3 stops the worker
    // after the third document of ten.
    QObject::connect(dialog, &common::DocumentProgressDialog::progressShown, dialog, [this](int done, int) {
        if (done == 3) dialog->interrupt();
    });
    startPassageSearch(search, *dialog);

    EXPECT_TRUE(ratingBox->isChecked());
    // The worker has finished and the window is enabled again, and the rows found in the first
    // three documents are still delivered; addRequire is true because list 0 alone ticked the
    // rating box.
    EXPECT_EQ(session.currentDocument.load(), 3);
    EXPECT_TRUE(session.worker->isFinished());
    EXPECT_TRUE(window.isEnabled());
    const ResultRows expected = expectedRows(100, true, 3);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(grid->rows(), expected);
    EXPECT_EQ(tabShown, 1);
    EXPECT_EQ(dialog->countBox_->title(), QStringLiteral("Обработано файлов: 3 из 10"));
}

TEST_F(SearchRunTest, NothingFoundLeavesTheEmptyRowAndShowsTheTab) {
    // Ninety-nine words do not fill one 100-word window, so no passage can be rated.
    addDocument(QStringLiteral("a.txt"), catText(99, 0));  // shorter than one window
    // A stale row set beforehand has to be cleared by the search even though nothing new replaces
    // it.
    grid->setRows({QStringList({"/old", ".TXT", "1"})});
    lists[1] = QStringLiteral("кот");
    startPassageSearch(search, *dialog);
    // isEmpty is true while rowCount is still 2: the grid keeps its header row and one blank row,
    // and with nothing current no fragment is shown, though the tab still is.
    EXPECT_TRUE(grid->isEmpty());
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->cell(0, 1), QString());
    EXPECT_EQ(fragmentShown, 0);
    EXPECT_EQ(tabShown, 1);
}

// A missing file and a .docx that is not a zip are read as empty texts: the search goes on and
// only the third document yields rows.
TEST_F(SearchRunTest, UnreadableDocumentsCountAsEmptyTexts) {
    documents.append({dir.filePath(QStringLiteral("missing.txt")), QStringLiteral(".TXT"), QString()});
    documents.append({dir.filePath(QStringLiteral("broken.docx")), QStringLiteral(".DOCX"), QString()});
    {
        QFile f(dir.filePath(QStringLiteral("broken.docx")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a zip");
    }
    addDocument(QStringLiteral("c.txt"), catText(200, 1));
    lists[1] = QStringLiteral("кот");
    startPassageSearch(search, *dialog);
    ASSERT_FALSE(grid->isEmpty());
    for (const QStringList &row : grid->rows()) EXPECT_EQ(row[0], documents[2].path);
}

TEST_F(SearchRunTest, WaitingForTheWorkerReturnsAtOnceInsideItsDelivery) {
    addDocument(QStringLiteral("a.txt"), catText(200, 0));
    lists[1] = QStringLiteral("кот");
    bool returned = false;
    search.showCurrentResult = [&] {
        // showCurrentResult runs during the worker's delivery, so waiting for that same worker
        // here must return at once rather than deadlock.
        waitForSearchWorker(session);  // would never return if it waited here
        returned = true;
    };
    startPassageSearch(search, *dialog);
    EXPECT_TRUE(returned);
}

namespace {

// The numeric cells (columns 3 to 10) of every result row.
QList<QStringList> numericCells(const ResultRows &rows) {
    QList<QStringList> out;
    // mid(2) drops the path and type, leaving the eight numbers that the acceptance tests compare.
    for (const QStringList &row : rows) out.append(row.mid(2));
    return out;
}

// cells({0, 1}) gives {"0", "1"}, the text form the grid holds.
QStringList cells(std::initializer_list<int> values) {
    QStringList out;
    for (int v : values) out.append(QString::number(v));
    return out;
}

// 100 words joined by ", ": "Кота" at 0, "коту" at 5, "кот" at 7, "пса" at
// 50, "кто" at 60, "псу" at 70, "аа" elsewhere; `words` cuts it shorter.
QString countsText(int words) {
    // Every word is two letters, so with ", " each word and separator take four characters; words
    // = 99 drops the last аа and leaves the text one word short of a 100-word block.
    QStringList list(words, QStringLiteral("аа"));
    const std::pair<int, const char *> placed[] = {{0, "Кота"}, {5, "коту"}, {7, "кот"},
                                                   {50, "пса"}, {60, "кто"}, {70, "псу"}};
    // Placements past the cut are skipped, so a shorter text never writes out of range.
    for (const auto &[at, word] : placed)
        if (at < words) list[at] = QString::fromUtf8(word);
    return list.join(QStringLiteral(", "));
}

}  // namespace

// Acceptance tests write UTF-8 documents with a BOM and look only at the numeric cells of the
// result rows.
class SearchRunAcceptanceTest : public SearchRunTest {
protected:
    void addBomDocument(const QString &name, const QString &text) {
        // addDocument registers the path and type; the file is then rewritten from the start with
        // the three BOM bytes in front of the text.
        addDocument(name, QString());
        QFile f(documents.last().path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("\xEF\xBB\xBF" + text.toUtf8());
    }

    QList<QStringList> search(const QString &blockText = QStringLiteral("100")) {
        blockBox->setEditText(blockText);
        // The method named search hides the fixture's SearchWindow member of the same name, so the
        // member is reached through the base class.
        startPassageSearch(this->SearchRunTest::search, *dialog);
        EXPECT_TRUE(desktop.messages.isEmpty()) << desktop.messageTexts().join(u'|').toStdString();
        // An empty result is returned as an empty list because the grid then still holds its blank
        // row.
        return grid->isEmpty() ? QList<QStringList>() : numericCells(grid->rows());
    }
};

TEST_F(SearchRunAcceptanceTest, EqualWindowsDriftRightAndNearnessCountsCharacters) {
    QStringList words(200, QStringLiteral("аа"));
    words[10] = words[150] = QStringLiteral("бб");
    // Each аа or бб word plus its space is three characters, so бб sits at character 30 and word
    // 100 starts at character 300.
    addBomDocument(QStringLiteral("drift.txt"), words.join(u' '));
    lists[1] = QStringLiteral("бб");
    // Both бб hits give a row of their own, and the row with 300 comes first.
    EXPECT_EQ(search(), QList<QStringList>({cells({300, 1, 0, 1, 0, 0, 1, 0}), cells({30, 1, 0, 1, 0, 0, 1, 0})}));
    // cell takes the column first: column 1 holds the document's path and column 2 its upper-case
    // extension.
    EXPECT_EQ(grid->cell(1, 1), documents[0].path);
    EXPECT_EQ(grid->cell(2, 1), QStringLiteral(".TXT"));
}

TEST_F(SearchRunAcceptanceTest, CountsRatingAndDistinctFormsGoThroughTheDictionary) {
    addBomDocument(QStringLiteral("counts.txt"), countsText(100));
    lists[0] = QStringLiteral("кот");
    lists[1] = QStringLiteral("пёс");
    lists[2] = QStringLiteral("кто");
    // With the rating box clear the second cell is 1; ticking it turns that cell into 4 and leaves
    // the other counts unchanged.
    EXPECT_EQ(search(), QList<QStringList>({cells({0, 1, 3, 2, 1, 1, 1, 1})}));
    ratingBox->setChecked(true);
    EXPECT_EQ(search(), QList<QStringList>({cells({0, 4, 3, 2, 1, 1, 1, 1})}));

    // The block size is clamped to 100 words; an unclamped 50 would rate the
    // window at offset 22 instead. A text that is not a number means 1000.
    EXPECT_EQ(search(QStringLiteral("50")), QList<QStringList>({cells({0, 4, 3, 2, 1, 1, 1, 1})}));
    EXPECT_EQ(session.blockSize, 100);
    // "abc" gives a block of 1000 words, longer than the 100-word text, so no window fits and
    // nothing is found.
    EXPECT_TRUE(search(QStringLiteral("abc")).isEmpty());
    EXPECT_EQ(session.blockSize, 1000);

    // An excluding hit vetoes the only window.
    lists[2].clear();
    lists[3] = QStringLiteral("кто");
    // The excluding list now holds кто, which occurs at word 60 inside the only 100-word window.
    EXPECT_TRUE(search().isEmpty());
}

TEST_F(SearchRunAcceptanceTest, DocumentShorterThanTheBlockGivesTheEmptyRow) {
    // The same query as the counts test on 99 words finds nothing, since the text is one word
    // short of a block.
    addBomDocument(QStringLiteral("short.txt"), countsText(99));
    lists[0] = QStringLiteral("кот");
    lists[1] = QStringLiteral("пёс");
    lists[2] = QStringLiteral("кто");
    EXPECT_TRUE(search().isEmpty());
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(tabShown, 1);
}

TEST_F(SearchRunAcceptanceTest, IgnoredLinesRemoveWholeRequiredLines) {
    addBomDocument(QStringLiteral("counts.txt"), countsText(100));
    lists[0] = QStringLiteral("кот\r\nКот\r\nкот рыжий");
    lists[1] = QStringLiteral("пёс");
    lists[4] = QStringLiteral("кот");
    // Only "кот рыжий" is left, and it is not in the text.
    EXPECT_TRUE(search().isEmpty());
    lists[4].clear();
    // Without ignored lines, кот and Кот are both required again and the only window is found once
    // more.
    EXPECT_EQ(search(), QList<QStringList>({cells({0, 2, 3, 2, 0, 1, 1, 0})}));
}

TEST_F(SearchRunAcceptanceTest, BlanksOnlyListsStartASearchThatFindsNothing) {
    addBomDocument(QStringLiteral("counts.txt"), countsText(100));
    // Blank and tab-only lines pass the keyword check without a message, yet leave no word to
    // match, so the search runs and delivers no rows.
    lists[1] = QStringLiteral("  \r\n\t\r\n");
    EXPECT_TRUE(search().isEmpty());
    EXPECT_EQ(tabShown, 1);
}

namespace {

// Notes the dialog's captions each time it comes up.
class ShownCaptions : public QObject {
public:
    // Filters events on the dialog itself so the captions are read at the moment the dialog is
    // shown, before the search updates them.
    explicit ShownCaptions(common::DocumentProgressDialog *dialog) : dialog_(dialog) { dialog->installEventFilter(this); }
    QStringList seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == dialog_ && event->type() == QEvent::Show)
            seen.append(dialog_->windowTitle() + u'|' + dialog_->countBox_->title() + u'|' +
                        QString::number(dialog_->progressBar_->value()) + u'/' +
                        QString::number(dialog_->progressBar_->maximum()));
        // Returning false lets the dialog handle the show as usual; the filter only records.
        return false;
    }

private:
    common::DocumentProgressDialog *dialog_;
};

}  // namespace

TEST_F(SearchRunAcceptanceTest, EverySearchStartsWithFreshCaptions) {
    addBomDocument(QStringLiteral("a.txt"), countsText(100));
    addBomDocument(QStringLiteral("b.txt"), countsText(100));
    lists[1] = QStringLiteral("пёс");
    ShownCaptions captions(dialog);
    search();
    search();
    const QString fresh = QStringLiteral("Поиск информации|Обработано файлов:|0/2");
    // Both searches show the dialog with no percentage, no counts and a zero bar over two
    // documents, so the second run does not start from the first run's final captions.
    EXPECT_EQ(captions.seen, QStringList({fresh, fresh}));
}
