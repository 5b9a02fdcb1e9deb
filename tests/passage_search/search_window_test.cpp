// The search through the real main window: "Поиск" with documents of several
// formats, the progress dialog, the results grid, and the result file saved
// and opened again.
#include "main_window_fixture.h"

#include "common/convert_x.h"
#include "common/search_results.h"
#include "common/string_filter.h"
#include "common/word_forms.h"
#include "passage_search/engine/passage_scan.h"
#include "passage_search/engine/result_file.h"
#include "passage_search/engine/search_query.h"
#include "common/documents/ui/document_progress_dialog.h"
#include "passage_search/ui/results_commands.h"
#include "platform/cp1251.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>

#include "tests/support/zip_fixture.h"

using namespace marlowick;
using platform::FakeDesktop;

namespace {

using test_support::writeZip;

// Sentences in which every fourth word is a form of "кот".
QString story(int words, int seed) {
    // Word i is кота when i + seed is a multiple of 4 (seed 1: words 3, 7, 11…); any other word is
    // taken from the pool at (i * 5 + seed) % 6, and a full stop and CRLF follow every ninth word.
    const QStringList pool = {"дом", "и", "пёс", "сад", "река", "дома"};
    QString text;
    for (int i = 0; i < words; ++i) {
        text += (i + seed) % 4 == 0 ? QStringLiteral("кота") : pool[(i * 5 + seed) % pool.size()];
        text += i % 9 == 8 ? QStringLiteral(".\r\n") : QStringLiteral(" ");
    }
    return text;
}

// Puts a CP1251 words.txt into words.zip in the program folder before any test builds the main
// window, which reads its dictionary from there; FailedDictionaryIsReported removes the archive
// first.
class SearchWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        writeZip(inProgram(QStringLiteral("words.zip")),
                 {{"words.txt", platform::toCp1251(QStringLiteral("кот кота коту \r\nпёс пса псу \r\nдом дома \r\n"))}});
    }

    // A plain text, an HTML page and a DOCX document.
    void addDocuments() {
        const QString txt = files.filePath(QStringLiteral("один.txt"));
        // Each document uses a different seed and length, so the three texts and their rows
        // differ.
        writeBytes(txt, story(300, 1).toUtf8());
        const QString html = files.filePath(QStringLiteral("два.html"));
        // The story is HTML-escaped and wrapped in one paragraph, giving the search a markup page
        // to convert.
        writeBytes(html, ("<html><body><p>" + story(250, 2).toHtmlEscaped() + "</p></body></html>").toUtf8());
        const QString docx = files.filePath(QStringLiteral("три.docx"));
        // A DOCX with only word/document.xml and a single run holding the whole story.
        writeZip(docx, {{"word/document.xml",
                         ("<w:document><w:body><w:p><w:r><w:t>" + story(400, 3) + "</w:t></w:r></w:p></w:body></w:document>")
                             .toUtf8()}});
        window().setDocumentRows(common::rowsForPaths({txt, html, docx}));
    }

    ResultRows expectedRows(int blockSize) {
        common::StringFilter filters[4];
        for (int q = 0; q < 4; ++q)
            prepareFilter(filters[q], window().queryListText(q + 1), window().queryListText(5), session.dictionary);
        common::SearchResults results;
        results.init(blockSize);
        // The reference run uses the rating flag as the window has it after runSearch, since the
        // search itself may tick the box.
        results.addRequire = window().ratingBox->isChecked();
        common::ConvertX converter;
        converter.setTempDir(temp.path());
        PassageScanner scanner(session.dictionary, {&filters[0], &filters[1], &filters[2], &filters[3]}, results, blockSize);
        const common::DocumentRows documents = window().documentRows();
        for (int d = 0; d < documents.size(); ++d) scanner.searchFile(converter, documents[d].path, d, true);
        return rowsFromSearch(results, documents);
    }

    platform::GridAdapter &results() { return window().resultsGrid(); }
};

}  // namespace

TEST_F(SearchWindowTest, SearchButtonFillsTheResultsTab) {
    window();
    ASSERT_TRUE(session.dictionary.loaded.load());
    addDocuments();
    // List 2 gets the keywords and list 3 the undesired word; the capital K must still match кота
    // through the dictionary.
    window().setQueryListText(2, QStringLiteral("Кот"));
    window().setQueryListText(3, QStringLiteral("река"));
    window().blockSizeBox->setEditText(QStringLiteral("100"));
    int fragments = 0;
    window().showFragment = [&] { ++fragments; };

    window().runSearch();

    EXPECT_TRUE(desktop.messages.isEmpty()) << desktop.messageTexts().join(" | ").toStdString();
    const ResultRows expected = expectedRows(100);
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(results().rows(), expected);
    EXPECT_EQ(results().currentRow(), 1);
    // Tab 2 is the results tab the search switches to.
    EXPECT_EQ(window().tabs->currentIndex(), 2);
    EXPECT_EQ(fragments, 1);
    ASSERT_NE(window().progressDialog, nullptr);
    EXPECT_EQ(window().progressDialog->countBox_->title(), QStringLiteral("Обработано файлов: 3 из 3"));
    // Passages of every format were found.
    QSet<QString> types;
    for (const QStringList &row : expected) types.insert(row[1]);
    EXPECT_EQ(types, QSet<QString>({".TXT", ".HTML", ".DOCX"}));

    // Saved and opened again byte for byte.
    const QString saved = files.filePath(QStringLiteral("поиск.result"));
    // The fake desktop answers the next file dialog with this path.
    desktop.fileAnswers.append(FakeDesktop::accept(saved));
    window().saveResults();
    const QByteArray bytes = readBytes(saved);
    // The saved file is compared with the encoder's own output for the expected rows and the stamp
    // of the companion word list written beside it.
    EXPECT_EQ(bytes, encodeResultFile(expected, companionStamp(readBytes(wordsListPath(saved)))));
    window().clearResults();
    EXPECT_TRUE(results().isEmpty());
    desktop.fileAnswers.append(FakeDesktop::accept(saved));
    window().openResults();
    EXPECT_EQ(results().rows(), expected);
    // Opening the file restores the same rows and shows the current fragment again, hence the
    // second call.
    EXPECT_EQ(fragments, 2);
}

TEST_F(SearchWindowTest, FailedDictionaryIsReported) {
    // Removing the archive before window() makes the dictionary load fail, so the search reports
    // it instead of asking to wait.
    QFile::remove(inProgram(QStringLiteral("words.zip")));
    window();
    addDocuments();
    window().setQueryListText(2, QStringLiteral("кот"));
    window().runSearch();
    EXPECT_EQ(desktop.messageTexts(), QStringList{QStringLiteral("Не удалось загрузить словарь словоформ (words.zip)!")});
}

TEST_F(SearchWindowTest, AbortedSearchStillDeliversItsRows) {
    window();
    addDocuments();
    window().setQueryListText(1, QStringLiteral("кот"));
    window().blockSizeBox->setEditText(QStringLiteral("100"));
    common::DocumentProgressDialog *dialog = new common::DocumentProgressDialog(&window());
    window().progressDialog = dialog;
    // Interrupting once the first document is reported stops the search after the TXT file, which
    // is first in the document rows.
    QObject::connect(dialog, &common::DocumentProgressDialog::progressShown, dialog, [dialog](int done, int) {
        if (done == 1) dialog->interrupt();
    });
    window().runSearch();
    EXPECT_TRUE(window().ratingBox->isChecked());
    EXPECT_TRUE(window().isEnabled());
    EXPECT_FALSE(results().isEmpty());
    // Only rows of the first document remain, yet the window is enabled again and the results tab
    // is shown.
    for (const QStringList &row : results().rows()) EXPECT_EQ(row[1], QStringLiteral(".TXT"));
    EXPECT_EQ(window().tabs->currentIndex(), 2);
}
