/*
 * Tests SourceText. setText cuts a text into words and into the separators around them, with one
 * more separator than words. Joining separators[0], words[0], separators[1] and so on gives back
 * the text exactly. wordStart holds the start of each word plus one last entry equal to the text
 * length. read() loads a UTF-8 file, drops the byte order mark and makes every line end in CR LF.
 */
#include "common/source_text.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using common::SourceText;

namespace {

// The cases hold Cyrillic, so literals are read as UTF-8.
QString u(const char *s) { return QString::fromUtf8(s); }

QStringList list(std::initializer_list<const char *> items) {
    QStringList out;
    for (const char *s : items) out.append(u(s));
    return out;
}

}  // namespace

TEST(SourceText, CutsTextIntoWordsAndSeparators) {
    struct Case {
        const char *text;
        QStringList words, separators;
        std::vector<qint32> starts;
    };
    // Example: in "Кот, пёс" the second word starts at 3 + 2 = 5, and the last entry, 8, is the
    // length. Hyphens, digits, '*' and '_' stay inside words, while ellipsis, guillemets, dashes
    // and no-break spaces separate.
    const Case cases[] = {
        {"Кот, пёс", list({"Кот", "пёс"}), list({"", ", ", ""}), {0, 5, 8}},
        {"  серо-буро…кот", list({"серо-буро", "кот"}), list({"  ", "…", ""}), {2, 12, 15}},
        {", .", {}, list({", ."}), {3}},
        {"", {}, list({""}), {0}},
        {"кот", list({"кот"}), list({"", ""}), {0, 3}},
        {"«Да!» — сказал.\r\n", list({"Да", "сказал"}), list({"«", "!» — ", ".\r\n"}), {1, 8, 17}},
        {"в\u00A0лесу 5-й", list({"в", "лесу", "5-й"}), list({"", "\u00A0", " ", ""}), {0, 2, 7, 10}},
        {"a*b_c", list({"a*b_c"}), list({"", ""}), {0, 5}},
    };
    for (const Case &c : cases) {
        SourceText t;
        // This is stale on purpose, to show that setText empties the initial forms.
        t.normWords = {"stale"};
        t.setText(u(c.text));
        EXPECT_TRUE(t.prepared);
        EXPECT_EQ(t.words, c.words) << c.text;
        EXPECT_EQ(t.separators, c.separators) << c.text;
        EXPECT_EQ(t.wordStart, c.starts) << c.text;
        EXPECT_EQ(t.wordCount, c.words.size());
        EXPECT_TRUE(t.normWords.isEmpty());
        // The rebuild proves that no character is lost or doubled between words and separators.
        QString joined = t.separators[0];
        for (int k = 0; k < t.wordCount; ++k) joined += t.words[k] + t.separators[k + 1];
        EXPECT_EQ(joined, t.text);
    }
}

TEST(SourceText, SetReplacesThePreviousText) {
    SourceText t;
    t.setText(u("один два три"));
    t.setText(u("!"));
    EXPECT_EQ(t.wordCount, 0);
    EXPECT_TRUE(t.words.isEmpty());
    EXPECT_EQ(t.separators, list({"!"}));
    EXPECT_EQ(t.wordStart, std::vector<qint32>({1}));
}

TEST(SourceText, ReadsUtf8FileAsListText) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes are a UTF-8 byte order mark, then two lines with no final break.
    f.write("\xEF\xBB\xBF" "Кот\nпёс");
    f.close();

    SourceText t;
    ASSERT_TRUE(t.read(path));
    EXPECT_EQ(t.text, u("Кот\r\nпёс\r\n"));
    EXPECT_EQ(t.words, list({"Кот", "пёс"}));
    // "Кот\r\n" is 5 characters, so пёс starts at 5. The text is 10 characters once the final CR
    // LF is added.
    EXPECT_EQ(t.wordStart, std::vector<qint32>({0, 5, 10}));

    // A failed read returns false and leaves the previous text in place.
    EXPECT_FALSE(t.read(dir.filePath("missing.txt")));
    EXPECT_EQ(t.text, u("Кот\r\nпёс\r\n"));
}
