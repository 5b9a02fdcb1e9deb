/*
 * Tests how common::ReadTextFile and readTextFromFile turn a file's bytes into text. Each case
 * encodes a known Russian text in some single-byte page or with a byte-order mark, writes it to a
 * fresh file in a temporary directory, reads it back, and compares both the text and the encoding
 * name the reader reports. Every expected text ends each line, including the last, with CR LF, so
 * expectations are built with withCrLf or with platform::listText over platform::splitLines. Other
 * tests check the integer code from getEncoding on string lists loaded from raw bytes, including
 * the letter statistic that separates damaged UTF-8 from Windows-1251. The last group checks
 * crLfLines on its own.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/text_file.h"
#include "iconv_helper.h"
#include "platform/text_lines.h"

namespace {

// Two lines with ё, Ё and many ordinary Cyrillic letters, so each tested page encodes it
// differently and the detector has plenty of letters to count. It has no final break, which lets
// the tests show that the reader appends one.
const QString kParagraph = QStringLiteral(
    "Он шёл по улице и думал о том, что завтра будет новый день. Дождь шёл с самого утра, и в лужах "
    "отражались огни города.\n"
    "Я и ты знали: всё будет хорошо. Ёжик сидел у костра, а старый кот смотрел на него с крыши.");

// Builds the reader's expected output: each LF becomes CR LF and one more CR LF is appended, so
// "a\nb" gives "a\r\nb\r\n". Only LF is replaced, so the input must hold no CR.
QString withCrLf(QString text) {
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return text + QLatin1String("\r\n");
}

// Encodes UTF-16 by hand, one 16-bit unit per QChar in the chosen byte order and without a mark.
// For example, "ё" (0x0451) gives 04 51 big-endian and 51 04 little-endian. Callers prepend the
// mark themselves.
QByteArray utf16(const QString &text, bool bigEndian) {
    QByteArray out;
    for (QChar c : text) {
        const char hi = static_cast<char>(c.unicode() >> 8), lo = static_cast<char>(c.unicode() & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

class TextFileTest : public ::testing::Test {
protected:
    // Each call writes a new numbered file (text1.txt, text2.txt, ...), so earlier files of the
    // same test stay as they were. A failed open is reported, but the path is still returned.
    QString write(const QByteArray &bytes) {
        const QString path = dir_.filePath(QStringLiteral("text%1.txt").arg(++files_));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir_;
    int files_ = 0;
};

TEST_F(TextFileTest, ReadsEachCyrillicPageAsTheSameText) {
    const struct {
        const char *charset;
        const char *name;
    } cases[] = {{"CP1251", "Windows-1251"},
                 {"CP866", "OEM 866"},
                 {"KOI8-R", "KOI8-R"},
                 {"MAC-CYRILLIC", "Macintosh"},
                 {"ISO-8859-5", "ISO 8859-5"}};
    for (const auto &c : cases) {
        const QByteArray bytes = iconvFromUtf8(kParagraph, c.charset);
        // Stops the test when iconv cannot produce the charset, since an empty file would just be
        // read as empty Windows-1251 text and hide the real failure.
        ASSERT_FALSE(bytes.isEmpty()) << "iconv is needed for " << c.charset;
        // A fresh reader for each case, so encodingName cannot carry over from the previous file.
        common::ReadTextFile reader;
        EXPECT_EQ(reader.read(write(bytes)), withCrLf(kParagraph)) << c.charset;
        EXPECT_EQ(reader.encodingName(), QLatin1String(c.name));
    }
}

TEST_F(TextFileTest, ByteOrderMarksAndUtf8) {
    const QString expected = withCrLf(kParagraph);
    const struct {
        const char *what;
        QByteArray bytes;
        const char *name;
    } cases[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF" + kParagraph.toUtf8(), "UTF-8"},
        {"UTF-16LE mark", "\xFF\xFE" + utf16(kParagraph, false), "UCS-2 LE"},
        {"UTF-16BE mark", "\xFE\xFF" + utf16(kParagraph, true), "UCS-2 BE"},
        {"UTF-8 without mark", kParagraph.toUtf8(), "UTF-8 without BOM"},
    };
    for (const auto &c : cases) {
        common::ReadTextFile reader;
        EXPECT_EQ(reader.read(write(c.bytes)), expected) << c.what;
        EXPECT_EQ(reader.encodingName(), QLatin1String(c.name)) << c.what;
    }
}

TEST_F(TextFileTest, MostlyLatinUtf8IsStillUtf8) {
    // A page whose few Russian letters make far less than a tenth of it.
    const QString page = QStringLiteral("<html><head><style>") + QString(QStringLiteral("p { margin: 0; }\n")).repeated(100) +
                         QStringLiteral("</style></head><body><p>Привет, мир!</p></body></html>");
    common::ReadTextFile reader;
    // withCrLf turns the LF after each of the 100 style rules into CR LF and gives the closing
    // html line a break too.
    EXPECT_EQ(reader.read(write(page.toUtf8())), withCrLf(page));
    EXPECT_EQ(reader.encodingName(), QLatin1String("UTF-8 without BOM"));
}

TEST_F(TextFileTest, DamagedUtf8IsKnownByItsLetterStatistic) {
    // One lead byte cut off: not valid UTF-8 any more, but still read as
    // UTF-8 because most characters read as Windows-1251 are "Р" and "С".
    QByteArray bytes = QStringLiteral("Привет\nмир").toUtf8();
    // Removes byte 2, the lead byte of "р", which leaves its continuation byte alone; that byte
    // decodes as the single U+FFFD in the expected text.
    bytes.remove(2, 1);
    common::ReadTextFile reader;
    EXPECT_EQ(reader.read(write(bytes)), QStringLiteral("П\uFFFDивет\r\nмир\r\n"));
    EXPECT_EQ(reader.encodingName(), QLatin1String("UTF-8 without BOM"));
}

TEST_F(TextFileTest, CapitalRAndSInWindows1251StayWindows1251) {
    // Far more than a tenth of these characters are "Р" and "С", but the
    // bytes hardly form a UTF-8 sequence, so they are not taken for UTF-8.
    const struct {
        const char *what;
        QString text;
    } cases[] = {
        {"all caps", QStringLiteral("РС СР РСС")},
        {"a line of capitals", QStringLiteral("СРОЧНО СРОЧНО СРОЧНО\nРассказ о том, как Сергей ездил в Ростов.")},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = iconvFromUtf8(c.text, "CP1251");
        ASSERT_FALSE(bytes.isEmpty()) << c.what;
        common::ReadTextFile reader;
        EXPECT_EQ(reader.read(write(bytes)), withCrLf(c.text)) << c.what;
        EXPECT_EQ(reader.encodingName(), QLatin1String("Windows-1251")) << c.what;
    }
}

TEST_F(TextFileTest, Utf8CutInsideTheLastLetterIsStillUtf8) {
    QByteArray bytes = kParagraph.toUtf8();
    bytes.chop(2);  // "крыши." loses its dot and half of its "и"
    common::ReadTextFile reader;
    const QString text = reader.read(write(bytes));
    EXPECT_EQ(reader.encodingName(), QLatin1String("UTF-8 without BOM"));
    // The chop leaves the lead byte of "и" at the end, and it becomes one U+FFFD; on the expected
    // side, chopped(2) removes "и." before the replacement character is added.
    EXPECT_EQ(text, withCrLf(kParagraph.chopped(2) + QChar(0xFFFD)));
}

// Files too short or too plain for any other choice are all named Windows-1251, the empty one
// included, and it yields an empty text with no break. A lone CR counts as a break, and a NUL byte
// stays in the text as QChar(0).
TEST_F(TextFileTest, SmallFiles) {
    const struct {
        const char *what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"empty", QByteArray(), QString()},
        {"ascii", QByteArray("Hello\rworld"), QStringLiteral("Hello\r\nworld\r\n")},
        {"cp1251 with LF", QByteArray("\xE0\n\xE1"), QStringLiteral("а\r\nб\r\n")},
        {"breaks of every kind", QByteArray("a\r\nb\nc\rd\r\n"), QStringLiteral("a\r\nb\r\nc\r\nd\r\n")},
        {"empty lines kept", QByteArray("\n\nx"), QStringLiteral("\r\n\r\nx\r\n")},
        {"NUL does not cut the text", QByteArray("a\0\xE0", 3), QString(QStringLiteral("a")) + QChar(0) + u'а' + QStringLiteral("\r\n")},
    };
    for (const auto &c : cases) {
        common::ReadTextFile reader;
        EXPECT_EQ(reader.read(write(c.bytes)), c.text) << c.what;
        EXPECT_EQ(reader.encodingName(), QLatin1String("Windows-1251")) << c.what;
    }
}

TEST_F(TextFileTest, UndefinedWindows1251ByteKeepsItsCode) {
    common::ReadTextFile reader;
    // Byte 0x98 has no letter in Windows-1251, and the expected text keeps it as the code point
    // 0x98.
    const QString text = reader.read(write(iconvFromUtf8(kParagraph, "CP1251") + "\x98"));
    EXPECT_EQ(reader.encodingName(), QLatin1String("Windows-1251"));
    EXPECT_EQ(text, withCrLf(kParagraph + QChar(0x98)));
}

TEST_F(TextFileTest, NulInsideAn8BitTextKeepsWhatFollows) {
    const QByteArray koi = iconvFromUtf8(kParagraph, "KOI8-R");
    common::ReadTextFile reader;
    // A NUL byte between two KOI8-R copies must stop neither detection nor reading: the text after
    // it is still decoded as KOI8-R.
    const QString text = reader.read(write(koi + QByteArray(1, '\0') + koi));
    EXPECT_EQ(reader.encodingName(), QLatin1String("KOI8-R"));
    EXPECT_EQ(text, withCrLf(kParagraph + QChar(0) + kParagraph));
}

TEST_F(TextFileTest, MissingFileGivesNothing) {
    common::ReadTextFile reader;
    // The first read of a real file sets an encoding name, so the next two checks show that a
    // failed read returns an empty text and clears the name.
    reader.read(write("x"));
    EXPECT_EQ(reader.read(dir_.filePath(QStringLiteral("absent.txt"))), QString());
    EXPECT_EQ(reader.encodingName(), QString());
    EXPECT_EQ(common::readTextFromFile(dir_.filePath(QStringLiteral("absent.txt")), QStringLiteral("KOI8-R")),
              QString());
}

TEST_F(TextFileTest, GetEncodingOfLoadedLists) {
    const struct {
        const char *what;
        QByteArray bytes;
        int encoding;
    } cases[] = {
        {"UTF-16LE mark", QByteArray("\xFF\xFEz\0", 4), 1200},
        {"UTF-16BE mark", QByteArray("\xFE\xFF\0z", 4), 1201},
        {"UTF-8 mark", QByteArray("\xEF\xBB\xBFz"), 65001},
        {"UTF-8 without mark", QByteArray("\xD0\xB0"), -65001},
        {"Windows-1251", QByteArray("\xE0\xE1"), 1251},
        {"empty", QByteArray(), 1251},
        // "а", "б" and the lead byte of a cut letter + CR LF: the letter
        // statistic counts 3 "Р" and "С" of 7 characters, and the two
        // well-formed letters outnumber the one malformed byte.
        {"damaged UTF-8, Р and С over a tenth", QByteArray("\xD0\xB0\xD0\xB1\xD0"), -65001},
        // As many malformed bytes as letters: not UTF-8 however many Р and С.
        {"damaged UTF-8, as much damage as letters", QByteArray("\xD0\xB0\xD0"), 1251},
        // "РР" + CR LF in Windows-1251: 2 of 4 characters, but no UTF-8 at all.
        {"Windows-1251 Р and С over a tenth", QByteArray("\xD0\xD0"), 1251},
        // The same damaged bytes, 40 blanks and CR LF: 3 of 47 characters.
        {"damaged UTF-8, Р and С under a tenth", QByteArray("\xD0\xB0\xD0\xB1\xD0") + QByteArray(40, ' '), 1251},
    };
    for (const auto &c : cases) {
        // The free getEncoding and the member on a default ReadTextFile are both asked, and they
        // must give the same code for every case.
        const common::StringListFile list = common::loadStringList(c.bytes);
        EXPECT_EQ(common::getEncoding(list), c.encoding) << c.what;
        EXPECT_EQ(common::ReadTextFile().getEncoding(list), c.encoding) << c.what;
    }
}

TEST_F(TextFileTest, ReadTextFromFileByName) {
    const struct {
        const char *charset;
        const char *name;
    } cases[] = {{"CP1251", "Windows-1251"},
                 {"CP866", "OEM 866"},
                 {"KOI8-R", "KOI8-R"},
                 {"MAC-CYRILLIC", "Macintosh"},
                 {"ISO-8859-5", "ISO 8859-5"},
                 {"UTF-8", "UTF-8 without BOM"}};
    for (const auto &c : cases) {
        // Each page is read by the name the reader itself reports for it, so readTextFromFile must
        // accept those names as they stand.
        const QString path = write(iconvFromUtf8(kParagraph, c.charset));
        EXPECT_EQ(common::readTextFromFile(path, QLatin1String(c.name)), withCrLf(kParagraph)) << c.name;
    }
    const QString koi = write(iconvFromUtf8(QStringLiteral("ёж"), "KOI8-R"));
    EXPECT_EQ(common::readTextFromFile(koi, QStringLiteral("unknown")), QStringLiteral("ЈЦ\r\n"))
        << "an unknown name reads the bytes as Windows-1251";
    // A file with a little-endian mark, read under both UCS-2 names below.
    const QString marked = write("\xFF\xFE" + utf16(QStringLiteral("ёж"), false));
    EXPECT_EQ(common::readTextFromFile(marked, QStringLiteral("UCS-2 LE")), QStringLiteral("ёж\r\n"));
    EXPECT_EQ(common::readTextFromFile(marked, QStringLiteral("UCS-2 BE")), QStringLiteral("ёж\r\n"))
        << "the UCS-2 names go by the mark";
    // With a UTF-8 mark and the name "UTF-8", the three mark bytes must not appear in the text.
    const QString utf8 = write("\xEF\xBB\xBF" + QStringLiteral("ёж").toUtf8());
    EXPECT_EQ(common::readTextFromFile(utf8, QStringLiteral("UTF-8")), QStringLiteral("ёж\r\n"));
}

// crLfLines must give exactly what splitting into lines and joining with platform::listText gives,
// for every short mix of CR and LF. This holds for QString and QByteArray alike, and with Cyrillic
// letters around the breaks.
TEST(CrLfLines, MatchesSplittingAndJoiningTheLines) {
    const char *const cases[] = {
        "",          "\r",          "\n",         "\r\n",      "\n\r",        "\r\r",     "\n\n",
        "\r\r\n",    "a",           "a\r",        "a\n",       "a\r\n",       "a\r\r\n",  "a\n\r",
        "a\n\rb",    "a\r\r\nb\r",  "a\nb\rc\r\nd", "\r\na",   "a\r\n\r\n",   "a\n\n\nb", "\r\n\r",
    };
    for (const char *c : cases) {
        const QString text = QString::fromLatin1(c);
        const QString expected = platform::listText(platform::splitLines(text));
        // Percent-encoding makes the CR and LF of a failing case readable in the failure message.
        EXPECT_EQ(common::crLfLines(text), expected) << QByteArray(c).toPercentEncoding().constData();
        EXPECT_EQ(common::crLfLines(QByteArray(c)), expected.toLatin1()) << QByteArray(c).toPercentEncoding().constData();
        const QString cyrillic = QStringLiteral("Ёж") + text + QStringLiteral("ёж");
        EXPECT_EQ(common::crLfLines(cyrillic), platform::listText(platform::splitLines(cyrillic)))
            << QByteArray(c).toPercentEncoding().constData();
    }
}

// When every line already ends with CR LF, crLfLines returns a result that shares the input's
// buffer; comparing the constData pointers proves no copy was made.
TEST(CrLfLines, TextAlreadyInShapeIsNotCopied) {
    const QString text = QStringLiteral("Ёж\r\nёж\r\n");
    EXPECT_EQ(common::crLfLines(text).constData(), text.constData());
    const QByteArray bytes("a\r\n\r\nb\r\n");
    EXPECT_EQ(common::crLfLines(bytes).constData(), bytes.constData());
}

TEST_F(TextFileTest, EveryEncodingGetsTheSameLineBreaks) {
    // Mixes CR CR, LF CR and CR CR LF, so every decoding path has to split the same odd breaks
    // exactly as splitLines does.
    const QString text = QStringLiteral("Ёлка\r\rзима\n\rконец\r\r\nвесна и лето");
    const QString expected = platform::listText(platform::splitLines(text));
    const struct {
        const char *what;
        QByteArray bytes;
        const char *name;
    } cases[] = {
        {"UTF-8 without a mark", text.toUtf8(), "UTF-8 without BOM"},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + text.toUtf8(), "UTF-8"},
        {"UTF-16LE", "\xFF\xFE" + utf16(text, false), "UCS-2 LE"},
        {"UTF-16BE", "\xFE\xFF" + utf16(text, true), "UCS-2 BE"},
        {"Windows-1251", iconvFromUtf8(text, "CP1251"), "Windows-1251"},
    };
    for (const auto &c : cases) {
        common::ReadTextFile reader;
        EXPECT_EQ(reader.read(write(c.bytes)), expected) << c.what;
        EXPECT_EQ(reader.encodingName(), QLatin1String(c.name)) << c.what;
    }
}

TEST_F(TextFileTest, DamagedUtf8LetterRightBeforeALineBreak) {
    // The cut letter becomes one replacement character; the break after it
    // stays a break.
    QByteArray bytes = QStringLiteral("Привет").toUtf8();
    // Drops the last byte of "т", leaving its lead byte directly before the CR, so the malformed
    // byte sits next to a break.
    bytes.chop(1);
    bytes += "\rмир\nсвет";
    common::ReadTextFile reader;
    EXPECT_EQ(reader.read(write(bytes)), QStringLiteral("Приве\uFFFD\r\nмир\r\nсвет\r\n"));
    EXPECT_EQ(reader.encodingName(), QLatin1String("UTF-8 without BOM"));
}

}  // namespace
