// The default thematic lists shipped in data/teamfilter: their file format,
// and that every entry is a dictionary form of the generated words.zip, so a
// list word put into a query really matches its forms in a text.
#include "common/word_forms.h"
#include "passage_search/engine/thematic_lists.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace marlowick;

namespace {

// Takes SUITE_SOURCE_DIR when it is set and not empty; otherwise it takes the folder two levels
// above this file's folder, as recorded in __FILE__.
QString sourceDir() {
    const QString fromEnvironment = qEnvironmentVariable("SUITE_SOURCE_DIR");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    // tests/passage_search/this file -> the source tree
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../.."));
}

QFileInfoList listFiles() {
    const QDir dir(QDir(sourceDir()).filePath(QStringLiteral("data/teamfilter")));
    QFileInfoList lists = dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    lists.removeIf([](const QFileInfo &f) { return f.fileName() == u"CMakeLists.txt"; });
    return lists;
}

QByteArray readAll(const QString &path) {
    QFile f(path);
    // A file that cannot be opened gives an empty array, which then fails the byte-order-mark
    // assertion below.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TeamfilterData, AboutTenThemesInTheListFormat) {
    const QFileInfoList files = listFiles();
    EXPECT_GE(files.size(), 8);
    EXPECT_LE(files.size(), 14);
    int notes = 0;
    for (const QFileInfo &file : files) {
        SCOPED_TRACE(file.fileName().toStdString());
        const QByteArray bytes = readAll(file.filePath());
        // ASSERT returns from the whole test body, so a file without the UTF-8 mark or the final
        // CR LF also stops the checks of every later file.
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        ASSERT_TRUE(bytes.endsWith("\r\n"));
        // Every break is CR LF.
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
        // Equal counts of CR LF pairs, LF and CR rule out any lone CR or lone LF: "a\r\nb\n" has
        // one pair but two LFs.
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\r'));

        const QStringList lines = platform::splitLines(platform::decodeUtf8(bytes));
        EXPECT_GE(lines.size(), 30);
        EXPECT_LE(lines.size(), 150);
        QStringList entries;
        for (const QString &line : lines) {
            // The entry is the text before the first TAB, or the whole line when there is none;
            // what follows the TAB is a note and is not checked.
            const QString entry = line.section(u'\t', 0, 0);
            if (line.contains(u'\t')) ++notes;
            EXPECT_FALSE(entry.isEmpty());
            EXPECT_EQ(entry, entry.trimmed());
            EXPECT_EQ(entry, platform::lower(entry));
            entries.append(entry);
        }
        // Repeats are judged on the entry alone, so two lines that differ only in their note still
        // count as one repeated entry.
        entries.removeDuplicates();
        EXPECT_EQ(entries.size(), lines.size()) << "repeated entries";
    }
    EXPECT_GE(notes, 1) << "a line or two should show the TAB note";
}

TEST(TeamfilterData, EveryEntryIsItsOwnDictionaryForm) {
    const QString words = QDir(qEnvironmentVariable("SUITE_OUTPUT_DIR")).filePath(QStringLiteral("words.zip"));
    // QDir of an empty path would resolve words.zip against the working folder, so an unset
    // variable is tested on its own before the file.
    if (qEnvironmentVariable("SUITE_OUTPUT_DIR").isEmpty() || !QFileInfo::exists(words))
        GTEST_SKIP() << "words.zip has not been generated";
    common::WordForms forms;
    forms.init(words);
    ASSERT_TRUE(forms.read());

    for (const QFileInfo &file : listFiles()) {
        QStringList lines;
        ASSERT_TRUE(readThematicList(file.filePath(), &lines));
        for (const QString &line : std::as_const(lines)) {
            // A phrase matches when each of its words is a dictionary form.
            const QStringList entryWords = line.section(u'\t', 0, 0).split(u' ');
            for (const QString &word : entryWords) {
                EXPECT_GE(forms.lineOfWord(word), 0) << file.fileName().toStdString() << ": " << word.toStdString()
                                                << " is not in the dictionary";
                EXPECT_EQ(forms.initialForm(word), word)
                    << file.fileName().toStdString() << ": " << word.toStdString() << " reduces to "
                    << forms.initialForm(word).toStdString();
            }
        }
    }
}

}  // namespace
