/*
 * Tests the platform text encodings, which are chosen by index. It covers the encoding names, the
 * bytes each encoder writes along with its mark, round trips, which mark decoding skips, how bad
 * bytes and unencodable characters are replaced, and the isValidText and canEncodeText checks.
 * UTF-7 has its own tests: fixed examples, seeded random text, and a comparison with the system
 * iconv program, which runs through the iconv helper.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>

#include "platform/text_encodings.h"

namespace {

// Two CRLF-ended lines of Cyrillic with ё, Ё, guillemets and a dash, plus the ASCII characters + ~
// and \, which UTF-7 must shift into base64. A round trip therefore crosses both direct and base64
// runs.
const QString kRussian = QStringLiteral(
    "Он шёл по улице и думал о том, что завтра будет новый день.\r\n"
    "Ёжик сидел у костра (а старый кот — на крыше): «+1» & ~ \\ 100%!\r\n");

// Returns iconv's standard output, or an empty array when the program fails to start, fails to
// finish or exits with a nonzero code. Closing the write channel is what gives iconv its end of
// input.
QByteArray iconv(const QByteArray &bytes, const char *from, const char *to) {
    QProcess process;
    process.start(QStringLiteral("iconv"),
                  {QStringLiteral("-f"), QString::fromLatin1(from), QStringLiteral("-t"), QString::fromLatin1(to)});
    if (!process.waitForStarted()) return {};
    process.write(bytes);
    process.closeWriteChannel();
    if (!process.waitForFinished() || process.exitCode() != 0) return {};
    return process.readAllStandardOutput();
}

TEST(TextEncodings, NamesByIndex) {
    EXPECT_EQ(platform::textEncodingNames(),
              (QStringList{"ANSI", "ASCII", "UTF-16LE", "UTF-16BE", "UTF-8", "UTF-7"}));
    EXPECT_EQ(platform::textEncodingNames().size(), platform::kTextEncodingCount);
}

TEST(TextEncodings, EncodeWithTheMarkOfEachEncoding) {
    const QString text = QStringLiteral("Ёж a+\r\n");
    struct Case {
        int index;
        QByteArray expected;
    };
    // Each expected value begins with the encoding's mark: two bytes for either UTF-16 order,
    // three for UTF-8, and none for ANSI, ASCII and UTF-7. The indexes -1 and 6 lie outside the
    // list and produce the same bytes as ANSI.
    const Case cases[] = {
        {platform::Ansi, QByteArray("\xA8\xE6 a+\r\n")},
        {platform::Ascii, QByteArray("?? a+\r\n")},
        {platform::Utf16LE, QByteArray("\xFF\xFE\x01\x04\x36\x04 \0a\0+\0\r\0\n\0", 16)},
        {platform::Utf16BE, QByteArray("\xFE\xFF\x04\x01\x04\x36\0 \0a\0+\0\r\0\n", 16)},
        {platform::Utf8, QByteArray("\xEF\xBB\xBF\xD0\x81\xD0\xB6 a+\r\n")},
        {platform::Utf7, QByteArray("+BAEENg a+-\r\n")},
        {-1, QByteArray("\xA8\xE6 a+\r\n")},
        {6, QByteArray("\xA8\xE6 a+\r\n")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(platform::encodeText(text, c.index), c.expected) << c.index;
        // Decoding reverses encoding, except for ASCII: its Cyrillic letters were already written
        // as '?', so they come back as '?'.
        EXPECT_EQ(platform::decodeText(c.expected, c.index), c.index == platform::Ascii ? "?? a+\r\n" : text)
            << c.index;
    }
}

TEST(TextEncodings, EmptyTextIsTheMarkAlone) {
    // For each index, empty text encodes to the mark alone, and a lone mark decodes to empty text.
    for (int index = 0; index < platform::kTextEncodingCount; ++index) {
        EXPECT_EQ(platform::encodeText(QString(), index), platform::byteOrderMark(index)) << index;
        EXPECT_EQ(platform::decodeText(platform::byteOrderMark(index), index), QString()) << index;
    }
    EXPECT_TRUE(platform::byteOrderMark(platform::Ansi).isEmpty());
    EXPECT_TRUE(platform::byteOrderMark(platform::Ascii).isEmpty());
    EXPECT_TRUE(platform::byteOrderMark(platform::Utf7).isEmpty());
}

TEST(TextEncodings, RussianTextRoundTrips) {
    for (int index : {platform::Ansi, platform::Utf16LE, platform::Utf16BE, platform::Utf8, platform::Utf7})
        EXPECT_EQ(platform::decodeText(platform::encodeText(kRussian, index), index), kRussian) << index;
}

// Decoding skips only the chosen encoding's own mark. A UTF-8 mark read as ANSI stays as three
// visible characters. A UTF-16 mark in the opposite byte order is kept as U+FFFE, and the
// following bytes 00 61 read little-endian give 0x6100.
TEST(TextEncodings, OnlyTheMarkOfTheChosenEncodingIsSkipped) {
    const QByteArray utf8File = QByteArray("\xEF\xBB\xBF") + QStringLiteral("ёж").toUtf8();
    EXPECT_EQ(platform::decodeText(utf8File, platform::Utf8), QStringLiteral("ёж"));
    EXPECT_EQ(platform::decodeText(utf8File, platform::Ansi), QStringLiteral("п»їС‘Р¶"));
    EXPECT_EQ(platform::decodeText(QByteArray("\xFE\xFF\0a", 4), platform::Utf16LE), QString(QChar(0xFFFE)) + QChar(0x6100));
    EXPECT_EQ(platform::decodeText(QByteArray("\xFF\xFE" "a\0", 4), platform::Utf16BE), QString(QChar(0xFFFE)) + QChar(0x6100));
}

// Decoders put U+FFFD where bytes cannot be mapped and carry on; a trailing odd byte of UTF-16
// gives one such character after 'a'. Encoders write one '?' for each character they cannot hold.
TEST(TextEncodings, UndefinedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(platform::decodeText(QByteArray("a\xE0z"), platform::Ascii), QStringLiteral("a\uFFFDz"));
    EXPECT_EQ(platform::decodeText(QByteArray("a\0b", 3), platform::Utf16LE), QStringLiteral("a\uFFFD"));
    EXPECT_EQ(platform::decodeText(QByteArray("a\xFFz"), platform::Utf8), QStringLiteral("a\uFFFDz"));
    EXPECT_EQ(platform::decodeText(QByteArray("a\xE0z"), platform::Utf7), QStringLiteral("a\uFFFDz"));
    EXPECT_EQ(platform::encodeText(QStringLiteral("a€ё"), platform::Ascii), QByteArray("a??"));
    EXPECT_EQ(platform::encodeText(QStringLiteral("a中"), platform::Ansi), QByteArray("a?"));
}

// Whether a file's bytes are text of the chosen encoding throughout, so that
// the text read from them can be written back without loss.
TEST(TextEncodings, BytesValidInAnEncoding) {
    const QByteArray ansiText("\xCF\xF0\xE8\xE2\xE5\xF2\x98");   // "Привет" and the unassigned 0x98
    const QByteArray utf8Text = QStringLiteral("Привет").toUtf8();
    struct Case {
        QByteArray bytes;
        int index;
        bool valid;
    };
    // ansiText passes only as ANSI. Its high bytes rule out ASCII and UTF-7, they form no valid
    // UTF-8, and seven bytes cannot split into 16-bit units. UTF-8 accepts one or more leading
    // marks, UTF-16 accepts a mark of either order, and empty input counts as valid.
    const Case cases[] = {
        {ansiText, platform::Ansi, true},
        {ansiText, platform::Utf8, false},
        {ansiText, platform::Ascii, false},
        {ansiText, platform::Utf7, false},
        {ansiText, platform::Utf16LE, false},   // an odd number of bytes
        {utf8Text, platform::Utf8, true},
        {QByteArray("\xEF\xBB\xBF") + utf8Text, platform::Utf8, true},
        {QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") + utf8Text, platform::Utf8, true},
        {utf8Text + "\xD0", platform::Utf8, false},             // cut in the middle of a letter
        {QByteArray("\xC0\xAF"), platform::Utf8, false},       // an overlong "/"
        {QByteArray("\xED\xA0\x80"), platform::Utf8, false},  // a surrogate written as UTF-8
        {utf8Text, platform::Ansi, true},
        {utf8Text, platform::Utf16BE, true},
        {QByteArray("\xFF\xFE" "a\0b", 5), platform::Utf16LE, false},
        {QByteArray("\xFF\xFE" "a", 3), platform::Utf16LE, false},
        {QByteArray("\xFE\xFF\0a", 4), platform::Utf16BE, true},
        {QByteArray("\xFE\xFF\0a", 4), platform::Utf16LE, true},
        {QByteArray("Hi +BB8-!"), platform::Utf7, true},
        {QByteArray("Hi Mom"), platform::Ascii, true},
        {QByteArray(), platform::Utf8, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::isValidText(c.bytes, c.index), c.valid) << c.bytes.toHex(' ').constData() << " in " << c.index;
}

// Whether saving in an encoding keeps every character of a text.
TEST(TextEncodings, TextAnEncodingCanHold) {
    const QString russian = QStringLiteral("Ёж, «№ 5» — €");
    const QString emoji = QStringLiteral("смех \U0001F600");
    const QString greek = QStringLiteral("α и ω");
    const QString loneSurrogate = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
    struct Case {
        QString text;
        int index;
        bool holds;
    };
    // The emoji fits every Unicode form but not ANSI. A lone surrogate fails UTF-8 yet passes
    // UTF-16LE, and a leading U+FEFF counts as an ordinary character.
    const Case cases[] = {
        {russian, platform::Ansi, true},
        {russian, platform::Ascii, false},
        {emoji, platform::Ansi, false},
        {greek, platform::Ansi, false},
        {QStringLiteral("Hi Mom"), platform::Ascii, true},
        {QString(QChar(0x98)), platform::Ansi, true},
        {emoji, platform::Utf8, true},
        {emoji, platform::Utf16LE, true},
        {emoji, platform::Utf16BE, true},
        {emoji, platform::Utf7, true},
        {QStringLiteral("\uFEFFa"), platform::Utf8, true},
        {loneSurrogate, platform::Utf8, false},
        {loneSurrogate, platform::Utf16LE, true},
        {QString(), platform::Ascii, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::canEncodeText(c.text, c.index), c.holds) << c.text.toStdString() << " in " << c.index;
}

// Each pair must hold in both directions. A literal '+' is written as '+-'. A base64 run's closing
// '-' is left out only before a character that is neither base64 nor '-', such as '.' or a space,
// and it is written at the end of the text. The emoji is encoded as its two surrogates.
TEST(Utf7, ExamplesOfTheStandard) {
    const struct {
        QString text;
        QByteArray utf7;
    } cases[] = {
        {QStringLiteral("A≢Α."), "A+ImIDkQ."},
        {QStringLiteral("Hi Mom -☺-!"), "Hi Mom -+Jjo--!"},
        {QStringLiteral("日本語"), "+ZeVnLIqe-"},
        {QStringLiteral("Item 3 is £1."), "Item 3 is +AKM-1."},
        {QStringLiteral("1 + 1 = 2"), "1 +- 1 = 2"},
        {QStringLiteral("~\\"), "+AH4AXA-"},
        {QStringLiteral("Привет"), "+BB8EQAQ4BDIENQRC-"},
        {QStringLiteral("ё+"), "+BFE-+-"},
        {QStringLiteral("😀"), "+2D3eAA-"},
        {QString(), ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(platform::encodeUtf7(c.text), c.utf7) << c.utf7.constData();
        EXPECT_EQ(platform::decodeUtf7(c.utf7), c.text) << c.utf7.constData();
    }
}

TEST(Utf7, DecodesEveryWellFormedVariant) {
    const struct {
        QByteArray utf7;
        QString text;
    } cases[] = {
        {"+AGEAYgBj-", QStringLiteral("abc")},
        {"+ZeVnLIqe", QStringLiteral("日本語")},
        {"+ImIDkQ-.", QStringLiteral("≢Α.")},
        {"+AKM-1", QStringLiteral("£1")},
        {"+AH4AXA", QStringLiteral("~\\")},
        {"Hi+-", QStringLiteral("Hi+")},
        {"a+!b", QStringLiteral("a+!b")},
        {"+", QStringLiteral("+")},
        {"~ \\ !", QStringLiteral("~ \\ !")},
        {"+AGE--", QStringLiteral("a-")},
    };
    for (const auto &c : cases) EXPECT_EQ(platform::decodeUtf7(c.utf7), c.text) << c.utf7.constData();
}

// Builds 2000 strings of up to 11 picks each, drawn from printable ASCII, Cyrillic, general
// punctuation or tab through CR, or one time in eight a surrogate pair. Each string must round
// trip, and its encoding must be pure 7-bit. The fixed seed keeps failures repeatable.
TEST(Utf7, RandomTextsRoundTrip) {
    QRandomGenerator random(2152);
    const char16_t pools[][2] = {{0x20, 0x7F}, {0x400, 0x460}, {0x2000, 0x2030}, {0x9, 0xE}};
    for (int round = 0; round < 2000; ++round) {
        QString text;
        const int length = random.bounded(12);
        for (int i = 0; i < length; ++i) {
            if (random.bounded(8) == 0) {
                text += QChar(char16_t(0xD83D));
                text += QChar(char16_t(0xDE00 + random.bounded(0x50)));
                continue;
            }
            const auto &pool = pools[random.bounded(4)];
            text += QChar(char16_t(pool[0] + random.bounded(pool[1] - pool[0])));
        }
        const QByteArray utf7 = platform::encodeUtf7(text);
        ASSERT_EQ(platform::decodeUtf7(utf7), text) << utf7.constData();
        for (char b : utf7) ASSERT_LT(static_cast<unsigned char>(b), 0x80) << utf7.constData();
    }
}

// Checks UTF-7 against iconv in both directions. An empty first result is reported as iconv being
// unavailable rather than as a mismatch.
TEST(Utf7, AgreesWithIconv) {
    const QByteArray ours = platform::encodeUtf7(kRussian);
    const QByteArray decodedByIconv = iconv(ours, "UTF-7", "UTF-8");
    ASSERT_FALSE(decodedByIconv.isEmpty()) << "iconv is needed for this test";
    EXPECT_EQ(QString::fromUtf8(decodedByIconv), kRussian);
    const QByteArray theirs = iconv(kRussian.toUtf8(), "UTF-8", "UTF-7");
    ASSERT_FALSE(theirs.isEmpty());
    EXPECT_EQ(platform::decodeUtf7(theirs), kRussian);
}

}  // namespace
