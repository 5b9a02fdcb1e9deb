/*
 * Tests the common::decode code-page layer: byte and buffer maps between CP1251 and four other
 * Cyrillic single-byte pages, the per-page letter tests, autodetect and convert. iconvFromUtf8
 * builds the expected bytes, so every expectation is checked against iconv's tables rather than
 * against decode itself. The kPages table ties each page's decode number to its iconv charset name
 * and its map functions, so one loop checks all four pages the same way. The tests share only
 * constant data.
 */
#include <gtest/gtest.h>

#include "common/text_file.h"
#include "iconv_helper.h"

using common::decode;

namespace {

// The 33 capital and 33 small letters, 66 in all. Each is one byte in every page, so index i names
// the same letter in every encoding.
const QString kLetters = QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");

// Plain prose with ё, Ё and one-letter words (и, о, с, в, Я, у, а), long enough to give autodetect
// clear statistics in every page.
const QString kParagraph = QStringLiteral(
    "Он шёл по улице и думал о том, что завтра будет новый день. Дождь шёл с самого утра, и в лужах "
    "отражались огни города.\n"
    "Я и ты знали: всё будет хорошо. Ёжик сидел у костра, а старый кот смотрел на него с крыши.\n");

// Builds a sample from byte values, so high bytes and NUL need no escapes in string literals; each
// int is cut to a char.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

using ByteMap = int (*)(unsigned char);
using TextMap = void (*)(QByteArray &);
using Plausibility = int (*)(unsigned char);

// One row per non-CP1251 page. number is the id that convert takes, and charset is the iconv name.
// ByteMap maps one byte, TextMap rewrites a whole buffer in place, and Plausibility answers 1, 0
// or -1 (see LetterBytesOfEachPage).
struct Page {
    int number;
    const char *charset;
    ByteMap fromWin;
    ByteMap toWin;
    TextMap textFromWin;
    TextMap textToWin;
    Plausibility isLetter;
};

// The same decode name fills both a ByteMap and a TextMap slot; the pointer type picks which
// overload is taken. CP1251 has no row because every map goes to or from it.
const Page kPages[] = {
    {decode::Dos866, "CP866", decode::win2dos, decode::dos2win, decode::win2dos, decode::dos2win, decode::dosLetterByte},
    {decode::MacCyrillic, "MAC-CYRILLIC", decode::win2mac, decode::mac2win, decode::win2mac, decode::mac2win,
     decode::macLetterByte},
    {decode::Iso8859_5, "ISO-8859-5", decode::win2iso, decode::iso2win, decode::win2iso, decode::iso2win,
     decode::isoLetterByte},
    {decode::Koi8R, "KOI8-R", decode::win2koi, decode::koi2win, decode::win2koi, decode::koi2win, decode::koiLetterByte},
};

TEST(CodePages, LettersMapLikeThePublishedCodePages) {
    const QByteArray win = iconvFromUtf8(kLetters, "CP1251");
    // An empty result means iconv could not convert. ASSERT stops here rather than failing 66
    // comparisons, and the size of 66 also proves one byte per letter.
    ASSERT_EQ(win.size(), 66) << "iconv is needed for this test";
    // Every CP1251 letter byte, including ё and Ё, must count as a letter.
    for (char b : win) EXPECT_EQ(decode::winLetterByte(static_cast<unsigned char>(b)), 1);
    for (const Page &page : kPages) {
        SCOPED_TRACE(page.charset);
        const QByteArray other = iconvFromUtf8(kLetters, page.charset);
        ASSERT_EQ(other.size(), 66);
        for (int i = 0; i < 66; ++i) {
            const auto w = static_cast<unsigned char>(win[i]);
            const auto o = static_cast<unsigned char>(other[i]);
            EXPECT_EQ(page.fromWin(w), o) << "letter " << i;
            EXPECT_EQ(page.toWin(o), w) << "letter " << i;
            EXPECT_EQ(page.isLetter(o), 1) << "letter " << i;
        }
        // The buffer overloads must agree with the byte maps, and a trip there and back must
        // restore the CP1251 bytes.
        QByteArray text = win;
        page.textFromWin(text);
        EXPECT_EQ(text, other);
        page.textToWin(text);
        EXPECT_EQ(text, win);
    }
}

// Fixed outputs for bytes outside the 66 letters, each case named by the rule it pins. Several
// win2koi cases give 0x20, so those characters become blanks in KOI8-R. uppercase changes only
// Cyrillic small letters: a capital or a Latin byte comes back unchanged.
TEST(CodePages, FixedRulesForNonLetters) {
    struct Case {
        const char *name;
        ByteMap map;
        int in;
        int out;
    };
    const Case cases[] = {
        {"dos2win box drawing", decode::dos2win, 0xB0, 0xF0},
        {"dos2win box drawing end", decode::dos2win, 0xBF, 0xFF},
        {"dos2win keeps C0-DF", decode::dos2win, 0xC4, 0xC4},
        {"win2koi dash", decode::win2koi, 0x96, 0x20},
        {"win2koi guillemet", decode::win2koi, 0xAB, 0x20},
        {"win2koi numero", decode::win2koi, 0xB9, 0x20},
        {"koi2win yo", decode::koi2win, 0xA3, 0xB8},
        {"koi2win capital yo", decode::koi2win, 0xB3, 0xA8},
        {"koi2win A4-BF blank", decode::koi2win, 0xB5, 0x20},
        {"koi2win below A3 kept", decode::koi2win, 0x9A, 0x9A},
        {"mac2win ya", decode::mac2win, 0xDF, 0xFF},
        {"mac2win other kept", decode::mac2win, 0xA0, 0xA0},
        {"iso2win capital yo", decode::iso2win, 0xA1, 0xA8},
        {"iso2win other kept", decode::iso2win, 0xF5, 0xF5},
        {"win2dos capital yo", decode::win2dos, 0xA8, 0xF0},
        {"win2dos other kept", decode::win2dos, 0x96, 0x96},
        {"win2mac ya", decode::win2mac, 0xFF, 0xDF},
        {"win2iso other kept", decode::win2iso, 0x96, 0x96},
        {"uppercase yo", decode::uppercase, 0xB8, 0xA8},
        {"uppercase ya", decode::uppercase, 0xFF, 0xDF},
        {"uppercase capital kept", decode::uppercase, 0xC0, 0xC0},
        {"uppercase latin kept", decode::uppercase, 0x61, 0x61},
    };
    // Every map takes unsigned char, so a value of 0x80 or more must not pass through a signed
    // char.
    for (const Case &c : cases) EXPECT_EQ(c.map(static_cast<unsigned char>(c.in)), c.out) << c.name;
}

// Every map, in both directions, is the identity on 0x00..0x7F.
TEST(CodePages, AsciiAndNulPassThroughEveryMap) {
    const ByteMap maps[] = {decode::win2dos, decode::win2koi, decode::win2mac, decode::win2iso,
                            decode::dos2win, decode::koi2win, decode::mac2win, decode::iso2win};
    for (ByteMap map : maps)
        for (int b = 0; b < 0x80; ++b) EXPECT_EQ(map(static_cast<unsigned char>(b)), b);
    QByteArray text = bytes({0x41, 0x00, 0xE0});
    decode::win2dos(text);
    // The buffer form goes by length, so the byte after the NUL is still converted.
    EXPECT_EQ(text, bytes({0x41, 0x00, 0xA0})) << "a NUL does not end the buffer";
}

// A Plausibility test gives 1 for a letter of its page, 0 for ASCII and -1 for a high byte that is
// not a letter there. The cases sit on the edges of each page's letter ranges.
TEST(CodePages, LetterBytesOfEachPage) {
    struct Case {
        const char *name;
        Plausibility test;
        int byte;
        int expected;
    };
    const Case cases[] = {
        {"ascii", decode::winLetterByte, 0x41, 0},      {"win letter", decode::winLetterByte, 0xC0, 1},
        {"win yo", decode::winLetterByte, 0xB8, 1},      {"win dash", decode::winLetterByte, 0x96, -1},
        {"dos B0", decode::dosLetterByte, 0xB0, 1},      {"dos B1", decode::dosLetterByte, 0xB1, -1},
        {"dos F1", decode::dosLetterByte, 0xF1, 1},      {"dos F2", decode::dosLetterByte, 0xF2, -1},
        {"koi A3", decode::koiLetterByte, 0xA3, 1},      {"koi A4", decode::koiLetterByte, 0xA4, -1},
        {"mac FE", decode::macLetterByte, 0xFE, 1},      {"mac FF", decode::macLetterByte, 0xFF, -1},
        {"mac A0", decode::macLetterByte, 0xA0, -1},     {"iso F1", decode::isoLetterByte, 0xF1, 1},
        {"iso F0", decode::isoLetterByte, 0xF0, -1},     {"iso ascii", decode::isoLetterByte, 0x7F, 0},
    };
    for (const Case &c : cases) EXPECT_EQ(c.test(static_cast<unsigned char>(c.byte)), c.expected) << c.name;
}

// autodetect numbers pages 1 to 5 in this order: CP1251, CP866, Mac, ISO, KOI8-R.
TEST(CodePages, DetectsEachPageOfARussianParagraph) {
    const struct {
        const char *charset;
        int page;
    } cases[] = {{"CP1251", 1}, {"CP866", 2}, {"MAC-CYRILLIC", 3}, {"ISO-8859-5", 4}, {"KOI8-R", 5}};
    for (const auto &c : cases) {
        const QByteArray text = iconvFromUtf8(kParagraph, c.charset);
        ASSERT_FALSE(text.isEmpty()) << c.charset;
        EXPECT_EQ(decode::autodetect(text), c.page) << c.charset;
    }
}

// With no evidence (empty or ASCII only), autodetect answers 1. Ties are settled by a fixed
// preference that the cases show: 866 over KOI8-R, Mac over ISO, and KOI8-R over both Mac and ISO.
// A tie across all pages gives 1. Unlike the maps, detection stops at a NUL, so the KOI8-R text
// after "abc\0" is never seen.
TEST(CodePages, DetectionEdgeCases) {
    struct Case {
        const char *name;
        QByteArray sample;
        int page;
    };
    const Case cases[] = {
        {"empty", QByteArray(), 1},
        {"ascii only", QByteArray("Hello, world. 1234"), 1},
        {"every page ties", bytes({0xE3}), 1},
        {"866 and KOI8-R tie", bytes({0xF1, 0xA3, 0x20, 0xA9, 0xC0}), 2},
        {"Mac and ISO tie", bytes({0x83, 0x81, 0xDF, 0xC9, 0xB6}), 3},
        {"KOI8-R and Mac tie", bytes({0xDD, 0xF0, 0xB3, 0x86, 0xFE, 0xAF}), 5},
        {"KOI8-R and ISO tie", bytes({0xB3, 0xD3}), 5},
        {"KOI8-R, Mac and ISO tie", bytes({0xAB, 0xDE, 0x83, 0xF1, 0xB3, 0xDE}), 5},
        // " к " closes the sample: its right-hand blank is the last byte, so
        // no one-letter word is counted and the letter votes leave page 1...
        {"one-letter word at the end", bytes({0xD1, 0xE1, 0xEC, 0x20, 0xAA, 0x20}), 1},
        // ...while one more byte lets 866 count it and win.
        {"one-letter word before the end", bytes({0xD1, 0xE1, 0xEC, 0x20, 0xAA, 0x20, 0x2E}), 2},
        {"sample ends at a NUL", QByteArray("abc\0", 4) + iconvFromUtf8(kParagraph, "KOI8-R"), 1},
    };
    for (const Case &c : cases) EXPECT_EQ(decode::autodetect(c.sample), c.page) << c.name;
}

// Bytes past the first 4000 carry no weight: 4000 ASCII bytes followed by KOI8-R text still detect
// as 1.
TEST(CodePages, DetectionLooksAtTheFirst4000BytesOnly) {
    const QByteArray koi = iconvFromUtf8(kParagraph, "KOI8-R");
    const QByteArray dos = iconvFromUtf8(kParagraph, "CP866");
    QByteArray text = QByteArray(4000, 'x') + koi;
    EXPECT_EQ(decode::autodetect(text), 1);
    // Fills exactly 4000 bytes with CP866. If the paragraph were 300 bytes, 4000 / 300 + 1 = 14
    // copies make 4200 bytes, cut to 4000. The 100 KOI8-R copies after them must not outvote those
    // bytes.
    text = dos.repeated(4000 / dos.size() + 1).left(4000) + koi.repeated(100);
    EXPECT_EQ(decode::autodetect(text), 2);
}

// convert goes directly between any two pages, including a page to itself.
TEST(CodePages, ConvertBetweenPages) {
    const QByteArray win = iconvFromUtf8(kParagraph, "CP1251");
    for (const Page &from : kPages) {
        for (const Page &to : kPages) {
            SCOPED_TRACE(std::string(from.charset) + " -> " + to.charset);
            QByteArray text = iconvFromUtf8(kParagraph, from.charset);
            decode::convert(text, from.number, to.number);
            EXPECT_EQ(text, iconvFromUtf8(kParagraph, to.charset));
        }
        QByteArray text = iconvFromUtf8(kParagraph, from.charset);
        // A source of 0 means detect first; the paragraph must detect as its real page for the
        // CP1251 result to match.
        decode::convert(text, 0, decode::Windows1251);
        EXPECT_EQ(text, win) << "detected " << from.charset;
        decode::convert(text, decode::Windows1251, from.number);
        EXPECT_EQ(text, iconvFromUtf8(kParagraph, from.charset));
    }
}

// The text is left alone when source equals target, when either page is out of 1..5, or when the
// target is 0. With source 0, the CP1251 paragraph detects as 1, equal to the target, so it stays
// too.
TEST(CodePages, ConvertLeavesTheTextAloneForBadPages) {
    const QByteArray win = iconvFromUtf8(kParagraph, "CP1251");
    const struct {
        int source;
        int target;
    } cases[] = {{1, 1}, {1, 0}, {1, 6}, {2, -1}, {6, 1}, {-1, 2}, {0, 1}};
    for (const auto &c : cases) {
        QByteArray text = win;
        decode::convert(text, c.source, c.target);
        EXPECT_EQ(text, win) << c.source << " -> " << c.target;
    }
}

TEST(CodePages, KoiRoundTripTurnsQuotesIntoBlanks) {
    // Shows the loss pinned by "win2koi guillemet": the guillemets come back as blanks, while Ё
    // survives the round trip.
    QByteArray text = iconvFromUtf8(QStringLiteral("«Ёлка»"), "CP1251");
    decode::convert(text, decode::Windows1251, decode::Koi8R);
    decode::convert(text, decode::Koi8R, decode::Windows1251);
    EXPECT_EQ(text, iconvFromUtf8(QStringLiteral(" Ёлка "), "CP1251"));
}

}  // namespace
