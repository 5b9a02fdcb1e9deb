// The reader decodes in pieces, on several threads, with line breaks made
// CR LF on the way. These tests hold it to a plain reading of the same bytes:
// the string list's load, getEncoding, detection on the list's bytes and a
// whole-text decode, on many generated texts cut into pieces of every size.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <random>

#include "common/text_file.h"
#include "platform/cp1251.h"
#include "platform/text_encodings.h"
#include "platform/thread_helpers.h"
#include "tests/support/file_fixture.h"
#include "tests/support/text_checks.h"

using test_support::threadsNow;

namespace {

struct Reading {
    QString text;
    QString encoding;
};

// The reading the reader must give, step by step and without pieces.
Reading plainReading(const QByteArray &bytes) {
    const common::StringListFile list = common::loadStringList(bytes);
    switch (common::getEncoding(list)) {
    case 1200: return {list.text, QStringLiteral("UCS-2 LE")};
    case 1201: return {list.text, QStringLiteral("UCS-2 BE")};
    case 65001: {
        // A sequence cut by the end of the file reads as U+FFFD, one a byte.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom);
        return {common::crLfLines(QString(utf8.decode(list.bytes))), QStringLiteral("UTF-8")};
    }
    case -65001: {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom);
        return {utf8.decode(list.bytes), QStringLiteral("UTF-8 without BOM")};
    }
    default: break;
    }
    QByteArray eightBit = list.bytes;
    const int page = common::decode::autodetect(eightBit);
    common::decode::convert(eightBit, page, common::decode::Windows1251);
    static const char *const names[] = {"", "Windows-1251", "OEM 866", "Macintosh", "ISO 8859-5", "KOI8-R"};
    return {platform::fromCp1251(eightBit), QString::fromLatin1(names[page])};
}

// Pieces of text a generated document is made of: words in each encoding,
// every kind of line break, and the byte sequences UTF-8 decoding must get
// right at a seam (each length of sequence, surrogates, overlong forms, cut
// sequences, runs of continuation bytes, marks inside the text).
const char *const kUtf8Tokens[] = {
    "Привет", "мир", " ", " ", ", ", "ёлка", "Ёж", "word", "a", "\r", "\n", "\r\n", "\r\n", "\n\r", "\r\r\n",
    "\xE2\x80\x94", "\xF0\x9F\x98\x80", "\xEF\xBB\xBF", "\xEF\xBF\xBE", "\xD0", "\xD1", "\x80", "\xBF\xBF\xBF\xBF\xBF",
    "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF", "\xF0\x9F\x98", "\xE2\x80", "\xFF", "\x00",
};

QByteArray randomText(std::mt19937 &random, int tokens, bool eightBit) {
    QByteArray out;
    std::uniform_int_distribution<int> pick(0, int(std::size(kUtf8Tokens)) - 1);
    for (int i = 0; i < tokens; ++i) {
        const char *token = kUtf8Tokens[pick(random)];
        QByteArray piece = *token ? QByteArray(token) : QByteArray(1, '\0');
        if (eightBit) piece = platform::toCp1251(QString::fromUtf8(piece));
        out += piece;
    }
    return out;
}

QByteArray utf16Bytes(const QString &text, bool bigEndian) {
    QByteArray out(bigEndian ? "\xFE\xFF" : "\xFF\xFE", 2);
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// A Russian paragraph, long enough for the letter statistic, in each page.
const QString kProse = QStringLiteral(
    "Он шёл по улице и думал о том, что завтра будет новый день. Я и ты знали: всё будет хорошо. "
    "Ёжик сидел у костра, а старый кот смотрел на него с крыши.");

void expectSameReading(const QByteArray &bytes, const std::string &what) {
    const Reading expected = plainReading(bytes);
    for (qsizetype piece : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(16), qsizetype(97)}) {
        common::ReadTextFile reader;
        const QString text = reader.decode(bytes, piece);
        ASSERT_EQ(text, expected.text) << what << ", pieces of " << piece;
        ASSERT_EQ(reader.encodingName(), expected.encoding) << what << ", pieces of " << piece;
    }
}

TEST(TextFilePieces, GeneratedUtf8TextsReadAsAPlainReadingDoes) {
    std::mt19937 random(19);
    for (int round = 0; round < 100; ++round) {
        const QByteArray bytes = randomText(random, 1 + round % 60, false);
        expectSameReading(bytes, "round " + std::to_string(round) + ": " + bytes.toPercentEncoding().toStdString());
        expectSameReading("\xEF\xBB\xBF" + bytes, "marked, round " + std::to_string(round));
    }
}

TEST(TextFilePieces, MostlyValidUtf8AndEightBitTextsTakeTheSameWay) {
    std::mt19937 random(20);
    for (int round = 0; round < 40; ++round) {
        // Prose with a few damaged places: UTF-8 by the letter statistic or
        // not, depending on how many.
        QByteArray bytes = kProse.toUtf8();
        std::uniform_int_distribution<int> at(0, int(bytes.size()) - 1);
        for (int k = 0; k < round % 12; ++k) bytes[at(random)] = char(0x80 + random() % 0x80);
        expectSameReading(bytes, "damaged prose " + std::to_string(round));
        expectSameReading(randomText(random, 1 + round % 40, true), "8-bit " + std::to_string(round));
    }
}

TEST(TextFilePieces, EveryCodePageAndUtf16ReadAsAPlainReadingDoes) {
    const char *const breaks[] = {"\n", "\r\n", "\r", "\r\r\n\n"};
    const char *const charsets[] = {"windows-1251", "IBM866", "KOI8-R", "macintosh", "ISO-8859-5"};
    for (const char *lineBreak : breaks) {
        QString text = kProse;
        text.replace(QLatin1String(". "), QLatin1String(".") + QLatin1String(lineBreak));
        for (const char *charset : charsets) {
            QStringEncoder encoder(charset);
            ASSERT_TRUE(encoder.isValid()) << charset;
            const QByteArray bytes = encoder.encode(text);
            expectSameReading(bytes, std::string(charset) + " with breaks " + QByteArray(lineBreak).toHex().toStdString());
        }
        QString odd = text + QChar(0xFFFE) + QChar(0xD800) + QStringLiteral("\r");
        odd.prepend(QChar(0xFEFF));
        expectSameReading(utf16Bytes(odd, false), "UTF-16LE");
        expectSameReading(utf16Bytes(odd, true), "UTF-16BE");
        expectSameReading(utf16Bytes(odd, true) + "x", "UTF-16BE with an odd last byte");
    }
    expectSameReading(QByteArray(), "empty");
    expectSameReading("\xFF\xFE", "a UTF-16 mark alone");
}

// A text large enough to be decoded on several threads without being told,
// with a file on disk read by read() and the same bytes given to decode().
TEST(TextFilePieces, ALargeTextReadsTheSameAsAPlainReading) {
    std::mt19937 random(21);
    QByteArray unit;
    for (int k = 0; k < 2000; ++k) unit += randomText(random, 5, false) + kProse.toUtf8();
    QByteArray clean = kProse.toUtf8() + "\n";
    QByteArray bytes, prose;
    while (bytes.size() < (qsizetype(20) << 20)) bytes += unit;
    while (prose.size() < (qsizetype(20) << 20)) prose += clean;
    QTemporaryDir dir;
    for (const QByteArray *text : {&bytes, &prose}) {
        const Reading expected = plainReading(*text);
        const QString path = dir.filePath(QStringLiteral("large.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(*text);
        file.close();
        common::ReadTextFile reader;
        EXPECT_TRUE(reader.read(path) == expected.text);
        EXPECT_EQ(reader.encodingName(), expected.encoding);
        const QByteArray cp1251 = platform::toCp1251(expected.text);
        EXPECT_TRUE(reader.decode(cp1251) == plainReading(cp1251).text);
        EXPECT_EQ(reader.encodingName(), plainReading(cp1251).encoding);
    }
}

// A stop asked for while a large text is decoded ends the work.
TEST(TextFilePieces, AStopEndsTheDecoding) {
    QByteArray bytes;
    while (bytes.size() < (qsizetype(24) << 20)) bytes += kProse.toUtf8() + "\n";
    for (int stopAt : {1, 2, 4}) {
        int asked = 0;
        common::ReadTextFile reader;
        reader.setAbortCheck([&] { return ++asked >= stopAt; });
        EXPECT_EQ(reader.decode(bytes), QString()) << stopAt;
        EXPECT_EQ(reader.failure(), common::ReadTextFile::Failure::Aborted) << stopAt;
        EXPECT_EQ(reader.encodingName(), QString()) << stopAt;
    }
}

// The reader's pieces run on the calling thread and on as many more threads
// as there are cores nobody has claimed: inside work that keeps every core
// busy, it starts none. The thread count is looked at from the abort check,
// which the reader asks between pieces while its helpers run.
TEST(TextFilePieces, PiecesRunOnlyOnFreeCores) {
    if (threadsNow() == 0) GTEST_SKIP() << "no /proc/self/status";
    QByteArray bytes;
    while (bytes.size() < (qsizetype(1) << 20)) bytes += kProse.toUtf8() + "\n";
    const QString expected = plainReading(bytes).text;
    const int cores = platform::allCores();
    for (int claimed : {cores, std::max(0, cores - 2), 0}) {
        const platform::CoreClaim others(claimed);
        const int free = platform::freeCores();
        const int before = threadsNow();
        int most = before;
        common::ReadTextFile reader;
        reader.setAbortCheck([&] {
            most = std::max(most, threadsNow());
            return false;
        });
        EXPECT_TRUE(reader.decode(bytes, 4096) == expected) << claimed;
        EXPECT_LE(most - before, free) << claimed;
        if (free > 0) EXPECT_GT(most - before, 0) << claimed;
    }
}

// read() gives back the bytes of each piece once it is decoded, so a large
// file never costs its bytes and its whole text at once: by the reader's own
// count, at most the larger of the two and a little more.
TEST(TextFilePieces, AReadHoldsTheTextButNotAlsoTheBytes) {
    QTemporaryDir dir;
    QByteArray prose;
    while (prose.size() < (qsizetype(12) << 20)) prose += kProse.toUtf8() + "\n";
    QByteArray ascii;
    while (ascii.size() < (qsizetype(12) << 20)) ascii += "The quick brown fox jumps over the lazy dog.\r\n";
    const QByteArray utf16 = QByteArray("\xFF\xFE") +
                             QByteArray(reinterpret_cast<const char *>(kProse.utf16()), kProse.size() * 2)
                                 .repeated(int((qsizetype(12) << 20) / (kProse.size() * 2)) + 1);
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"UTF-8 without a mark", prose},
        {"ASCII", ascii},
        {"Windows-1251", platform::toCp1251(kProse + u'\n').repeated(int((qsizetype(12) << 20) / kProse.size()))},
        {"UTF-16 with a mark", utf16},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        test_support::writeBytes(path, c.bytes);
        common::ReadTextFile reader;
        const QString text = reader.read(path);
        ASSERT_TRUE(text == plainReading(c.bytes).text) << c.name;
        const qint64 bytes = c.bytes.size(), textBytes = qint64(text.size()) * 2;
        EXPECT_LT(reader.peakMemory(), std::max(bytes, textBytes) + bytes / 8) << c.name;
        // decode() leaves the caller's bytes alone: both are alive at the end.
        EXPECT_TRUE(reader.decode(c.bytes) == text) << c.name;
        EXPECT_GT(reader.peakMemory(), bytes + textBytes - bytes / 8) << c.name;
    }
}

// A small file's bytes are not given back piece by piece: the reader keeps
// their room for its next file, so by its own count it holds the bytes and
// the text at once, while a large file's bytes still go back as they are
// decoded. One reader reads files of every kind and size one after another,
// each exactly as a reader of its own reads it: what a longer file left in
// the kept room never shows in a shorter one's text.
TEST(TextFilePieces, ASmallFilesBytesAreKeptForTheNextRead) {
    QTemporaryDir dir;
    const QByteArray cp1251 = platform::toCp1251(kProse + u'\n');
    const QByteArray large = cp1251.repeated(int((qsizetype(12) << 20) / cp1251.size()) + 1);
    ASSERT_GE(large.size(), common::ReadTextFile::kKeptBytes);
    struct Case {
        const char *name;
        QByteArray bytes;
        bool small;
    };
    const QByteArray utf16 = QByteArray(reinterpret_cast<const char *>(kProse.utf16()), kProse.size() * 2);
    const QByteArray utf8 = (kProse + u'\n').toUtf8();
    const Case cases[] = {
        {"UTF-16 with a mark, 64 KB", "\xFF\xFE" + utf16.repeated(int(65536 / utf16.size()) + 1), true},
        {"UTF-8 with a mark, 64 KB", "\xEF\xBB\xBF" + utf8.repeated(int(65536 / utf8.size()) + 1), true},
        {"Windows-1251, 64 KB", cp1251.repeated(int(65536 / cp1251.size()) + 1), true},
        {"ASCII, three bytes", "abc", true},
        {"UTF-8 without a mark", utf8.repeated(40), true},
        {"Windows-1251, 12 MB", large, false},
        {"ASCII, 20 KB", QByteArray("The quick brown fox.\r\n").repeated(1000), true},
        {"UTF-16 with a mark, one letter", QByteArray("\xFF\xFE\x16\x04", 4), true},
        {"Windows-1251, one line", platform::toCp1251(QStringLiteral("Ёж")), true},
    };
    common::ReadTextFile reader;
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        test_support::writeBytes(path, c.bytes);
        const QString text = reader.read(path);
        const Reading plain = plainReading(c.bytes);
        ASSERT_TRUE(text == plain.text) << c.name;
        EXPECT_EQ(reader.encodingName(), plain.encoding) << c.name;
        const qint64 bytes = c.bytes.size(), textBytes = qint64(text.size()) * 2;
        // The count leaves out the CR LF put after a last line without one.
        if (c.small) EXPECT_GE(reader.peakMemory(), bytes + textBytes - 4) << c.name;
        else EXPECT_LT(reader.peakMemory(), std::max(bytes, textBytes) + bytes / 8) << c.name;
    }
    EXPECT_TRUE(reader.read(dir.filePath(QStringLiteral("missing"))).isEmpty());
    EXPECT_EQ(reader.failure(), common::ReadTextFile::Failure::CannotRead);
}

}  // namespace
