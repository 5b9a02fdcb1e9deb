#include "common/word_forms.h"

#include "dictionary_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <random>
#include <thread>

using common::WordForms;
using dictionary_fixture::LiteralWordForms;
using dictionary_fixture::writeWordsZip;

namespace {

QString u(const char *s) { return QString::fromUtf8(s); }

const char *const kThreeLines = "кот кота коту \r\nпёс пса псу \r\nкто \r\n";

class WordFormsTest : public ::testing::Test {
protected:
    // Loads a dictionary whose words.txt is the Windows-1251 text given.
    void load(const QString &wordsTxt) {
        writeWordsZip(dir.filePath("words.zip"), wordsTxt);
        dict.init(dir.filePath("words.zip"));
        ASSERT_TRUE(dict.read());
        ASSERT_TRUE(dict.loaded);
    }

    QTemporaryDir dir;
    WordForms dict;
};

}  // namespace

TEST_F(WordFormsTest, ReducesFormsToTheirInitialForm) {
    load(u(kThreeLines));
    EXPECT_EQ(dict.lineCount(), 3);
    EXPECT_EQ(dict.formCount(), 7);
    struct Case { const char *word, *initial; };
    const Case cases[] = {
        {"Кота", "кот"}, {"пса", "пёс"}, {"кто", "кто"}, {"Слон", "Слон"},
        {"КОТУ", "кот"}, {"пёс", "пёс"}, {"", ""}, {"ПЁС", "пёс"},
    };
    for (const Case &c : cases) EXPECT_EQ(dict.initialForm(u(c.word)), u(c.initial)) << c.word;
}

TEST_F(WordFormsTest, GetIdCodes) {
    EXPECT_EQ(dict.lineOfWord(u("кот")), -1);
    load(u(kThreeLines));
    // The index: кот кота коту кто пса псу пёс (ё sorts after every other
    // small letter).
    struct Case { const char *word; qint32 id; };
    const Case cases[] = {
        {"кот", 0},    // first entry
        {"пёс", 1},    // last entry
        {"коту", 0}, {"кто", 2}, {"пса", 1},
        {"а", -2}, {"", -2}, {"яма", -3},
        {"котик", -4}, {"кс", -4}, {"пс", -4},
    };
    for (const Case &c : cases) EXPECT_EQ(dict.lineOfWord(u(c.word)), c.id) << c.word;
}

TEST_F(WordFormsTest, IndexIsSortedByFormThenDecimalLineText) {
    // "да" is a form of lines 0, 9 and 10: its entries come in the order of
    // "0", "10", "9".
    QString text = u("да \r\n");
    for (int i = 1; i < 9; ++i) text += u("слово") + QString::number(i) + u(" \r\n");
    text += u("дай да \r\nдать да \r\n");
    load(text);
    QList<qint32> linesOfDa;
    for (qint32 k = 0; k < dict.formCount(); ++k)
        if (dict.form(k) == u("да")) linesOfDa.append(dict.lineOf(k));
    EXPECT_EQ(linesOfDa, QList<qint32>({0, 10, 9}));
    for (qint32 k = 1; k < dict.formCount(); ++k) EXPECT_LE(dict.form(k - 1), dict.form(k));
}

TEST_F(WordFormsTest, GetFormsListsTheWholeLine) {
    QStringList list{"untouched"};
    EXPECT_EQ(dict.formsOfLine(0, list), -1);
    load(u(kThreeLines));
    EXPECT_EQ(dict.formsOfLine(1, list), 4);
    EXPECT_EQ(list, QStringList({u("пёс"), u("пса"), u("псу"), u("")}));
    list = {"untouched"};
    EXPECT_EQ(dict.formsOfLine(3, list), -2);
    EXPECT_EQ(dict.formsOfLine(-1, list), -2);
    EXPECT_EQ(list, QStringList({"untouched"}));
}

TEST_F(WordFormsTest, AcceptsEveryLineBreak) {
    load(u("кот кота \nпёс пса \rкто \r\nлес леса "));
    EXPECT_EQ(dict.lineCount(), 4);
    EXPECT_EQ(dict.initialForm(u("кота")), u("кот"));
    EXPECT_EQ(dict.initialForm(u("пса")), u("пёс"));
    EXPECT_EQ(dict.initialForm(u("кто")), u("кто"));
    EXPECT_EQ(dict.initialForm(u("леса")), u("лес"));
    EXPECT_EQ(dict.line(3), u("лес леса "));
}

TEST_F(WordFormsTest, EveryLineLosesItsLastCharacter) {
    // Without the terminating blank the last form of a line loses a letter.
    load(u("кот кота\r\nлес \r\n"));
    EXPECT_EQ(dict.initialForm(u("кота")), u("кота"));
    EXPECT_EQ(dict.lineOfWord(u("кот")), 0);
    EXPECT_EQ(dict.initialForm(u("лес")), u("лес"));
}

TEST_F(WordFormsTest, EmptyDictionaryFindsNothing) {
    load(QString());
    EXPECT_EQ(dict.lineCount(), 0);
    EXPECT_EQ(dict.formCount(), 0);
    EXPECT_EQ(dict.lineOfWord(u("кот")), -4);
    EXPECT_EQ(dict.lineOfWord(QString()), -4);
    EXPECT_EQ(dict.initialForm(u("Кот")), u("Кот"));
}

TEST_F(WordFormsTest, EmptyFieldsAreNotIndexed) {
    load(u("кот  кота \r\n \r\n\r\nлес \r\n"));
    EXPECT_EQ(dict.formCount(), 3);
    EXPECT_EQ(dict.lineOfWord(QString()), -2);
    EXPECT_EQ(dict.initialForm(QString()), QString());
    EXPECT_EQ(dict.initialForm(u("кота")), u("кот"));
    EXPECT_EQ(dict.initialForm(u("лес")), u("лес"));
}

TEST_F(WordFormsTest, UnreadableArchiveLeavesTheDictionaryUnloaded) {
    struct Case { const char *name; QByteArray member, data; };
    const Case cases[] = {
        {"missing.zip", {}, {}},
        {"other-member.zip", "other.txt", "кот \r\n"},
        {"not-a-zip.zip", {}, "кот \r\n"},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(c.name);
        if (!c.member.isEmpty()) {
            dictionary_fixture::writeZip(path, c.member, c.data);
        } else if (!c.data.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.data);
        }
        WordForms d;
        d.init(path);
        EXPECT_FALSE(d.read()) << c.name;
        EXPECT_FALSE(d.loaded);
        EXPECT_EQ(d.lineOfWord(u("кот")), -1);
        EXPECT_EQ(d.initialForm(u("Кота")), u("Кота"));
        QStringList list;
        EXPECT_EQ(d.formsOfLine(0, list), -1);
    }
}

TEST_F(WordFormsTest, SecondReadKeepsTheFirstDictionary) {
    load(u(kThreeLines));
    writeWordsZip(dir.filePath("words.zip"), u("лес \r\n"));
    EXPECT_TRUE(dict.read());
    EXPECT_EQ(dict.lineCount(), 3);
    EXPECT_EQ(dict.initialForm(u("пса")), u("пёс"));
}

TEST_F(WordFormsTest, WordsOutsideTheBasicPlaneFindNothing) {
    load(u(kThreeLines));
    EXPECT_EQ(dict.lineOfWord(u("\U00010400")), -3);  // DESERET CAPITAL LETTER LONG I
    EXPECT_EQ(dict.lineOfWord(QString(QChar(0xD801))), -3);  // a lone surrogate
    EXPECT_EQ(dict.initialForm(u("\U00010400")), u("\U00010400"));
}

TEST_F(WordFormsTest, LoadsOnABackgroundThread) {
    writeWordsZip(dir.filePath("words.zip"), u(kThreeLines));
    dict.init(dir.filePath("words.zip"));
    std::thread loader([this] { dict.read(); });
    QString initial;
    do initial = dict.initialForm(u("пса"));
    while (!dict.loaded.load(std::memory_order_acquire) || initial == u("пса"));
    loader.join();
    EXPECT_EQ(initial, u("пёс"));
}

// Random dictionaries over tiny alphabets, so that nearly every form is a
// homonym, compared with the literal index and halving: the same entries in
// the same order, and the same answer for every form and for words between
// them. Alphabets with characters below TAB and with TAB itself take the
// index's general path.
TEST(WordFormsRandom, AnswersExactlyAsTheLiteralHalving) {
    const QStringList alphabets = {u("аб"), u("абёе-"), u("аАбЁ"), u("а\x01б\t"), u("a\tb")};
    std::mt19937 random(20240611);
    QTemporaryDir dir;
    const QString path = dir.filePath("words.zip");
    for (int round = 0; round < 400; ++round) {
        const QString alphabet = alphabets[round % alphabets.size()];
        auto pick = [&](int n) { return static_cast<int>(random() % n); };
        auto word = [&] {
            QString w;
            for (int len = 1 + pick(4); len > 0; --len) w += alphabet[pick(alphabet.size())];
            return w;
        };
        const char *const breaks[] = {"\r\n", "\n", "\r"};
        QString text;
        const int lineCount = pick(80);
        for (int i = 0; i < lineCount; ++i) {
            for (int f = 1 + pick(5); f > 0; --f) text += word() + (pick(12) == 0 ? u("  ") : u(" "));
            if (pick(15) == 0) text += alphabet[0];  // a terminator other than a blank
            text += u(breaks[pick(3)]);
        }

        writeWordsZip(path, text);
        WordForms dict;
        dict.init(path);
        ASSERT_TRUE(dict.read());
        LiteralWordForms literal;
        literal.load(platform::fromCp1251(platform::toCp1251(text)));

        ASSERT_EQ(dict.lineCount(), literal.lines.size());
        ASSERT_EQ(dict.formCount(), literal.forms.size()) << round;
        for (qint32 k = 0; k < dict.formCount(); ++k) {
            ASSERT_EQ(dict.form(k), literal.forms[k]) << round << " " << k;
            ASSERT_EQ(dict.lineOf(k), literal.lineOf[k]) << round << " " << k;
        }
        QStringList probes = literal.forms;
        for (int i = 0; i < 40; ++i) probes.append(word());
        probes.append(QString());
        for (const QString &w : probes) {
            ASSERT_EQ(dict.lineOfWord(w), literal.getId(w)) << round << " " << w.toStdString();
            ASSERT_EQ(dict.initialForm(w), literal.getInitForm(w)) << round;
        }
    }
}

// Every character of the basic plane looked up in a dictionary of every
// Windows-1251 character: the lower-casing and the code-page conversion of
// the lookup agree with lower-casing the whole word first.
TEST(WordFormsRandom, EveryCharacterLowerCasesAsTheWholeWord) {
    QString text;
    for (int b = 0x0A; b < 256; ++b) {
        if (b == '\r' || b == ' ') continue;
        text += QChar(platform::cp1251Char(static_cast<unsigned char>(b)));
        text += u" \r\n";
    }
    QTemporaryDir dir;
    writeWordsZip(dir.filePath("words.zip"), text);
    WordForms dict;
    dict.init(dir.filePath("words.zip"));
    ASSERT_TRUE(dict.read());
    LiteralWordForms literal;
    literal.load(text);
    ASSERT_EQ(dict.formCount(), literal.forms.size());
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const QString one = QString(QChar(char16_t(c)));
        const QString w = one + one;  // never a form
        ASSERT_EQ(dict.lineOfWord(one), literal.getId(one)) << unsigned(c);
        ASSERT_EQ(dict.lineOfWord(w), literal.getId(w)) << unsigned(c);
    }
}

namespace {

// Peak resident memory of this process in kB (VmHWM), or -1.
qint64 peakMemoryKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

}  // namespace

// A damaged words.txt (a line over 64 KB) leaves the dictionary unloaded,
// like an unreadable one; a line of exactly 64 KB is still read.
TEST_F(WordFormsTest, OverlongLineIsADamagedDictionary) {
    const QByteArray longForm(65535, 'a');
    struct Case { QByteArray text; bool loads; };
    const Case cases[] = {
        {"cat \r\n" + longForm + " \r\n", true},                      // 65536 bytes
        {"cat \r\n" + longForm + "a \r\n", false},                    // 65537 bytes
        {QByteArray("a ").repeated(1 << 20), false},                  // one line, no break
        {"cat \r\n" + QByteArray("a ").repeated(40000) + "\n", false},
        {QByteArray("cat \r") + QByteArray("a \r").repeated(1 << 18), true},  // CR breaks
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("damaged.zip"));
        dictionary_fixture::writeZip(path, "words.txt", c.text);
        WordForms d;
        d.init(path);
        EXPECT_EQ(d.read(), c.loads) << c.text.size();
        EXPECT_EQ(d.loaded.load(), c.loads);
        EXPECT_EQ(d.initialForm(u("Cat")), c.loads ? u("cat") : u("Cat"));
        EXPECT_EQ(d.lineOfWord(u("cat")), c.loads ? 0 : -1);
    }
    WordForms d;
    dictionary_fixture::writeZip(dir.filePath("edge.zip"), "words.txt", "cat \r\n" + longForm + " \r\n");
    d.init(dir.filePath("edge.zip"));
    ASSERT_TRUE(d.read());
    EXPECT_EQ(d.initialForm(QString::fromLatin1(longForm)), QString::fromLatin1(longForm));
    EXPECT_EQ(d.lineOfWord(QString::fromLatin1(longForm + "a")), -4);  // between the long form and "cat"
}

// A words.txt over 256 MB is refused before it is read.
TEST_F(WordFormsTest, OversizedDictionaryIsRefused) {
    const QByteArray text = QByteArray("cat \r\n") + QByteArray("a \n").repeated((256 << 20) / 3 + 1);
    ASSERT_GT(text.size(), WordForms::kMaxTextBytes);
    dictionary_fixture::writeZip(dir.filePath("big.zip"), "words.txt", text);
    WordForms d;
    d.init(dir.filePath("big.zip"));
    EXPECT_FALSE(d.read());
    EXPECT_FALSE(d.loaded);
    EXPECT_EQ(d.initialForm(u("Cat")), u("Cat"));
}

// Millions of copies of one form (a small archive inflating to a large
// words.txt) take memory by distinct form, not by copy: a few bytes a line
// beyond the text itself.
TEST_F(WordFormsTest, RepeatedFormsTakeLittleMemory) {
    constexpr int kLines = 4 << 20;
    dictionary_fixture::writeZip(dir.filePath("copies.zip"), "words.txt", QByteArray("a \r\n").repeated(kLines));
    WordForms d;
    d.init(dir.filePath("copies.zip"));
    const qint64 before = peakMemoryKb();
    ASSERT_TRUE(d.read());
    const qint64 grown = peakMemoryKb() - before;
    EXPECT_EQ(d.lineCount(), kLines);
    EXPECT_EQ(d.formCount(), kLines);
    EXPECT_EQ(d.lineOfWord(u("A")), 0);  // the halving meets the run's first entry, line "0"
    EXPECT_EQ(d.initialForm(u("A")), u("a"));
    EXPECT_EQ(d.lineOfWord(u("b")), -3);
    // The text is 16 MB; an index entry per copy alone would add 100 MB.
    if (before > 0) {
        EXPECT_LT(grown, 48 * 1024) << grown << " kB";
    }
}
