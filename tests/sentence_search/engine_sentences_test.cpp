/*
 * Tests the sentence engine below the windows: splitting text into sentences, writing and loading
 * UTF-16LE sentence-list files, cleaning and matching sentences, and searching a loaded list. The
 * file tests write lists with writeSentences after a byte-order mark, or build the bytes by hand,
 * then load them through SentenceList and check the buffer size, the sentence start positions and
 * the returned text. Matcher tests pass each sentence through cleanSentence before
 * SentenceQuery::checkSentence, the same order the search uses. The search tests check that
 * findSentences returns indices in list order, also when a big list is searched in slices.
 */
#include "sentence_search/engine/sentence_list.h"
#include "sentence_search/engine/sentence_matcher.h"
#include "sentence_search/engine/sentence_splitter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

using namespace quenmoor;

namespace {

// Converts the UTF-8 Cyrillic literals of this file to QString.
QString u(const char *s) { return QString::fromUtf8(s); }

QStringList ul(std::initializer_list<const char *> items) {
    QStringList out;
    for (const char *s : items) out.append(u(s));
    return out;
}

// Builds an in-memory list file: the UTF-16LE byte-order mark, then whatever writeSentences puts
// out for the sentences.
QByteArray sentenceFile(const QStringList &sentences) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    buffer.write("\xFF\xFE", 2);
    EXPECT_TRUE(writeSentences(buffer, sentences));
    return buffer.data();
}

// Every call writes to the same name, so each load in a test replaces the file of the previous
// one.
QString writeFile(const QTemporaryDir &dir, const QByteArray &bytes) {
    const QString path = dir.filePath("list.sentences");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

}  // namespace

TEST(SentenceSplitter, Cases) {
    struct Case { const char *text; QStringList sentences; };
    const Case cases[] = {
        {"Он пришёл. Она ушла!", ul({"Он пришёл.", "Она ушла!"})},
        {"Он пришёл. Она ушла!\r\n", ul({"Он пришёл.", "Она ушла!", ""})},
        {"Что?! Да...", ul({"Что?", "Да."})},
        {"Т. е. 3.14", ul({"Т.", "е.", "3.", "14"})},
        {"а\tб\r\nв.", ul({"а б в."})},
        {"  без конца  ", ul({"без конца"})},
        {"", {}},
        {"   ", ul({""})},
        {"«Да.» Нет", ul({"«Да.", "» Нет"})},
        {". Начало", ul({"Начало"})},
        {"Ах!  \t б.", ul({"Ах!", "б."})},
        {"Да. . .", ul({"Да.", ".", "."})},
        {"Да! ! !", ul({"Да!", "!", "!"})},
        {"«Привет!» — сказал он.", ul({"«Привет!", "» — сказал он."})},
        {"Он...  Да", ul({"Он.", "Да"})},
        {"Он.\r\n\r\nДа.\r\n", ul({"Он.", "Да.", ""})},
        {"А .Б", ul({"А .", "Б"})},
        // Only characters up to U+0020 are trimmed: a no-break space stays,
        // U+0001 goes; other white space is neither collapsed nor changed.
        {"\u00A0Он.", ul({"\u00A0Он."})},
        {"\u0001Он.", ul({"Он."})},
        {"а\u00A0\u00A0б\u2028в\vг.", ul({"а\u00A0\u00A0б\u2028в\vг."})},
        {"Нет?Да!Ну.", ul({"Нет?", "Да!", "Ну."})},
    };
    for (const Case &c : cases) {
        // Seeded with a stale entry so that each case checks the list is replaced, not appended
        // to, and that the returned count equals the new size.
        QStringList list{"stale"};
        EXPECT_EQ(SplitToSequences(u(c.text), list), c.sentences.size()) << c.text;
        EXPECT_EQ(list, c.sentences) << c.text;
    }
}

TEST(SentenceListFile, ExactBytesAndIndex) {
    const QByteArray bytes = sentenceFile(ul({"Он пришёл.", "Да."}));
    // 2 mark bytes + ("Он пришёл." 10 units + CR LF) 12 units × 2 + ("Да." 3 units + CR LF) 5
    // units × 2 = 2 + 24 + 10 = 36.
    ASSERT_EQ(bytes.size(), 36);
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE"));
    // Bytes 22 to 25 follow the mark and the 10 units of the first sentence, so they hold its CR
    // LF.
    EXPECT_EQ(bytes.mid(22, 4), QByteArray("\r\0\n\0", 4));
    EXPECT_EQ(bytes.mid(2, 2), QByteArray("\x1E\x04", 2));  // "О" little-endian

    QTemporaryDir dir;
    SentenceList list;
    EXPECT_EQ(list.load(writeFile(dir, bytes)), SentenceList::Status::Loaded);
    // The buffer holds UTF-16 units without the mark: 12 + 5 = 17, and position(count()) is that
    // end, 17.
    EXPECT_EQ(list.bufSize(), 17);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.position(0), 0);
    EXPECT_EQ(list.position(1), 12);
    EXPECT_EQ(list.position(2), 17);
    EXPECT_EQ(list.sentence(0).toString(), u("Он пришёл."));
    EXPECT_EQ(list.sentence(1).toString(), u("Да."));
}

TEST(SentenceListFile, WritesOnlyUpToNul) {
    QString s = u("аб");
    s += QChar(u'\0');
    s += u("в");
    const QByteArray bytes = sentenceFile({s});
    // The units after the NUL are not written: only "аб" and CR LF follow the mark, 10 bytes in
    // all.
    EXPECT_EQ(bytes, QByteArray("\xFF\xFE\x30\x04\x31\x04\r\0\n\0", 10));
}

TEST(SentenceListFile, SizeLimitsAndOddFiles) {
    QTemporaryDir dir;
    SentenceList list;
    // 21 bytes: too short, and a list loaded before stays loaded.
    ASSERT_EQ(list.load(writeFile(dir, sentenceFile(ul({"Он пришёл.", "Да."})))), SentenceList::Status::Loaded);
    // A 21-byte file is refused, and so is a missing file further down, with the same TooShort
    // status; the list loaded before keeps its two sentences.
    const SentenceList::Status tooShort = list.load(writeFile(dir, QByteArray(21, 'a')));
    EXPECT_EQ(tooShort, SentenceList::Status::TooShort);
    EXPECT_EQ(list.message(), u("Пустой список файлов!"));
    EXPECT_TRUE(list.loaded());
    EXPECT_EQ(list.count(), 2);

    // 22 bytes load; ten units without CR give no sentence.
    EXPECT_EQ(list.load(writeFile(dir, QByteArray("\xFF\xFE") + QByteArray(20, 'a'))), SentenceList::Status::Loaded);
    EXPECT_EQ(list.count(), 0);

    // LF-only line ends: nothing searchable.
    QByteArray lfOnly("\xFF\xFE");
    for (int i = 0; i < 6; ++i) lfOnly += QByteArray("a\0\n\0", 4);
    EXPECT_EQ(list.load(writeFile(dir, lfOnly)), SentenceList::Status::Loaded);
    EXPECT_EQ(list.count(), 0);

    // The last sentence without CR LF is not searchable; a lone CR hides the
    // unit after it.
    QByteArray tail = sentenceFile(ul({"Раз.", "Два."}));
    // Three units with no line end after the last CR LF: the loader counts only the two ended
    // sentences.
    tail += QByteArray("\x42\x04\x40\x04\x38\x04", 6);
    EXPECT_EQ(list.load(writeFile(dir, tail)), SentenceList::Status::Loaded);
    EXPECT_EQ(list.count(), 2);
    QByteArray loneCr("\xFF\xFE");
    // Units a b CR c d e CR LF x y: "ab" ends at the lone CR, "c" is hidden behind it, "de" ends
    // at CR LF and the unended "xy" is dropped.
    loneCr += QByteArray("a\0b\0\r\0c\0d\0e\0\r\0\n\0x\0y\0", 20);
    EXPECT_EQ(list.load(writeFile(dir, loneCr)), SentenceList::Status::Loaded);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.sentence(0).toString(), QString("ab"));
    EXPECT_EQ(list.sentence(1).toString(), QString("de"));

    EXPECT_EQ(list.load(dir.filePath("missing.sentences")), SentenceList::Status::TooShort);
}

TEST(SentenceListFile, AListTooLargeToOpenIsSaidPlainlyAndKeepsTheOpenOne) {
    QTemporaryDir dir;
    SentenceList list;
    ASSERT_EQ(list.load(writeFile(dir, sentenceFile(ul({"Он пришёл.", "Да."})))), SentenceList::Status::Loaded);
    // Sparse files: no disk space is used.
    struct Case { qint64 bytes; SentenceList::Status status; };
    // One size just above kMaxFileBytes and one of 5 GiB, past the 32-bit range; resize makes the
    // files sparse.
    const Case cases[] = {
        {SentenceList::kMaxFileBytes + 2, SentenceList::Status::TooLarge},
        {qint64(5) << 30, SentenceList::Status::TooLarge},
    };
    for (const Case &c : cases) {
        QFile huge(dir.filePath("huge.sentences"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(c.bytes));
        huge.close();
        // Each refusal must leave the list loaded before untouched and show tooLargeMessage.
        EXPECT_EQ(list.load(huge.fileName()), c.status) << c.bytes;
        EXPECT_EQ(list.message(), SentenceList::tooLargeMessage());
        EXPECT_TRUE(list.message().contains(u("слишком велик")));
        EXPECT_TRUE(list.loaded());
        ASSERT_EQ(list.count(), 2);
        EXPECT_EQ(list.sentence(1).toString(), u("Да."));
    }
}

TEST(SentenceMatcher, CleanSentence) {
    struct Case { const char *text, *clean; };
    const Case cases[] = {
        {"Он сказал: \"Нет!\"", "он сказал нет"},
        {"Он сказал: «Нет!»", "он сказал «нет »"},
        {" ,.;: ", ""},
        {"ЁЖ — и Ель", "ёж — и ель"},
        {"(a)[b]{c}`d'", "a b c d"},
        {"Кот,  пёс", "кот пёс"},
        {"ЁЛКА", "ёлка"},
        {"  Он\r\nпришёл.  ", "он\r\nпришёл"},
        {"серо-буро… «кот»", "серо-буро… «кот»"},
    };
    // As the cases show, cleaning lower-cases, turns punctuation such as , . ; : ! " ( ) [ ] { } `
    // ' into a space, collapses and trims spaces, and keeps «, », —, …, hyphens and a CR LF.
    for (const Case &c : cases) EXPECT_EQ(cleanSentence(u(c.text)), u(c.clean)) << c.text;
}

TEST(SentenceMatcher, Conditions) {
    struct Case { const char *begin, *end; QStringList words; bool inOrder; const char *sentence; bool match; };
    const Case cases[] = {
        {"Он", "", {}, false, "Она ушла.", true},
        {"", "ушла", {}, false, "Она ушла.", true},
        {"", "", ul({"я"}), false, "Это был я.", true},
        {"", "", ul({"я"}), true, "Это был я.", true},
        {"", "", ul({"пришёл", "он"}), true, "Он пришёл.", false},
        {"", "", ul({"пришёл", "он"}), false, "Он пришёл.", true},
        {"", "", ul({"он", "он"}), true, "Он пришёл.", false},
        {"", "", ul({"он", "он"}), false, "Он пришёл.", true},
        {"", "", ul({"он", "он"}), true, "Он и он.", true},
        {"", "", ul({""}), false, "Он.", true},
        {"", "", ul({""}), true, "Он.", true},
        {"", "", ul({""}), false, "", false},
        {"", "", ul({""}), true, "", false},
        {"Длинное начало", "", {}, false, "Дл", false},
        {"", "", ul({"кот, пёс"}), false, "Кот пёс спят.", true},
        {"", "", ul({"кот"}), false, "Котёнок спит.", true},
        {"Она", "спит", ul({"кот"}), true, "Она и кот спит", true},
        {"", "", ul({"abc", ""}), true, "abc", false},
        {"", "", ul({"abc", ""}), false, "abc", true},
        {"", "", ul({"он", "пришёл"}), true, "Он пришёл.", true},
        {"", "нет", {}, false, "Он сказал: «Нет!»", false},
        {"", "", ul({"кот пёс"}), false, "Кот, пёс и мышь.", true},
        {"", "", ul({"ёж"}), false, "Еж пришёл.", false},
    };
    for (const Case &c : cases) {
        // Begin and end are prefix and suffix conditions; each word must occur; with inOrder the
        // words must occur one after another, so "он" twice needs two occurrences. An empty word
        // matches any non-empty sentence, words are cleaned the same way, and ё differs from е.
        const SentenceQuery q = SentenceQuery::fromInput(u(c.begin), u(c.end), c.words, c.inOrder);
        EXPECT_EQ(q.checkSentence(cleanSentence(u(c.sentence))), c.match) << c.sentence;
    }
}

TEST(SentenceListFile, HandMadeFiles) {
    QTemporaryDir dir;
    SentenceList list;
    auto utf16 = [](const QString &s) {
        QByteArray b("\xFF\xFE");
        // Hand-made UTF-16LE: low byte, then high byte, of each unit after the mark.
        for (QChar c : s) b += QByteArray(1, char(c.unicode() & 0xFF)) + QByteArray(1, char(c.unicode() >> 8));
        return b;
    };
    // A CR without LF hides the unit after it.
    ASSERT_EQ(list.load(writeFile(dir, utf16("abc\rXdefgh\r\n"))), SentenceList::Status::Loaded);
    // The 12 units "abc", CR, "X", "defgh", CR, LF; the second sentence starts at 5, after the CR
    // and the hidden X.
    EXPECT_EQ(list.bufSize(), 12);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.position(1), 5);
    EXPECT_EQ(list.position(2), 12);
    EXPECT_EQ(list.sentence(0).toString(), QString("abc"));
    EXPECT_EQ(list.sentence(1).toString(), QString("defgh"));

    // Two CRs at the end: the last sentence starts past the data and is empty.
    ASSERT_EQ(list.load(writeFile(dir, utf16("abcdefghi\r\r"))), SentenceList::Status::Loaded);
    ASSERT_EQ(list.count(), 2);
    // Eleven units; the second CR is at 10, so the last sentence starts at 11 and ends at 12, one
    // past the data.
    EXPECT_EQ(list.position(1), 11);
    EXPECT_EQ(list.position(2), 12);
    EXPECT_EQ(list.sentence(0).toString(), QString("abcdefghi"));
    EXPECT_EQ(list.sentence(1).toString(), QString());

    // 22 bytes: the smallest list that loads.
    const QByteArray smallest = utf16("abcdefgh\r\n");
    ASSERT_EQ(smallest.size(), 22);
    ASSERT_EQ(list.load(writeFile(dir, smallest)), SentenceList::Status::Loaded);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.sentence(0).toString(), QString("abcdefgh"));
    // An odd last byte is ignored.
    ASSERT_EQ(list.load(writeFile(dir, smallest + "x")), SentenceList::Status::Loaded);
    // 23 bytes: the mark and ten units make up the buffer and the odd trailing byte is not read.
    EXPECT_EQ(list.bufSize(), 10);

    // LF-only line ends load and then nothing matches.
    ASSERT_EQ(list.load(writeFile(dir, utf16("Раз.\nДва.\nТри.\n"))), SentenceList::Status::Loaded);
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(list.loaded());
    // With zero sentences even a blank beginning plus an empty word finds nothing.
    EXPECT_TRUE(findSentences(list, SentenceQuery::fromInput(" ", "", ul({""}), false)).empty());
}

TEST(SentenceSearch, FindsInListOrderWithUnchangedText) {
    QTemporaryDir dir;
    SentenceList list;
    ASSERT_EQ(list.load(writeFile(dir, sentenceFile(ul({"Кот спит.", "", "Пёс лает.", "Кот и пёс!"})))),
              SentenceList::Status::Loaded);
    // Index 1 is the empty sentence; "кот" matches indices 0 and 3 only, and the text is returned
    // as stored, capitals and punctuation kept.
    const auto found = findSentences(list, SentenceQuery::fromInput("", "", ul({"кот"}), false));
    ASSERT_EQ(found, (std::vector<int>{0, 3}));
    EXPECT_EQ(list.sentence(3).toString(), u("Кот и пёс!"));
    // A blank beginning sets no condition and matches every sentence, empty ones included.
    EXPECT_EQ(findSentences(list, SentenceQuery::fromInput(" ", "", {}, false)).size(), 4u);
}

TEST(SentenceMatcher, LowerCaseAsQt) {
    // The cleaner's own lower-casing of Latin and Cyrillic gives what Qt's
    // mapping gives, for every unit that is neither a separator nor a surrogate.
    for (char32_t c = 33; c <= 0xFFFF; ++c) {
        // Surrogate halves are skipped: alone they are not characters, so a single unit has no
        // lower-case mapping to compare.
        if (QChar::isSurrogate(c)) continue;
        const QString one{QChar(char16_t(c))};
        // A unit that the cleaner turns into a space or removes has no lower-case form to test;
        // the others are placed between two "a"s so trimming cannot touch them.
        if (cleanSentence(one) == " " || cleanSentence(one).isEmpty()) continue;  // a separator
        ASSERT_EQ(cleanSentence(QString("a") + one + "a"), QString("a") + QChar(char16_t(c)).toLower() + "a")
            << std::hex << unsigned(c);
    }
    // Outside the basic plane too: "𐐀" (U+10400) -> "𐐨" (U+10428).
    EXPECT_EQ(cleanSentence(QString::fromUcs4(U"\U00010400")), QString::fromUcs4(U"\U00010428"));
}

TEST(SentenceSearch, BigListKeepsListOrder) {
    // Enough sentences to be searched in slices on several threads.
    QStringList sentences;
    // Every seventh sentence, indices 0, 7, …, 199997, begins with "Кот": 28572 of the 200000.
    for (int i = 0; i < 200000; ++i)
        sentences.append(i % 7 == 0 ? QString("Кот номер %1.").arg(i) : QString("Пёс номер %1!").arg(i));
    QTemporaryDir dir;
    SentenceList list;
    ASSERT_EQ(list.load(writeFile(dir, sentenceFile(sentences))), SentenceList::Status::Loaded);
    ASSERT_EQ(list.count(), 200000);
    std::vector<int> expected;
    for (int i = 0; i < 200000; i += 7) expected.push_back(i);
    EXPECT_EQ(findSentences(list, SentenceQuery::fromInput("кот", "", ul({"номер"}), true)), expected);
    // Only the last sentence contains "199999", so the single result also shows the final slice is
    // searched.
    EXPECT_EQ(findSentences(list, SentenceQuery::fromInput("", "", ul({"199999"}), false)), std::vector<int>{199999});
}
