#include "platform/ini_file.h"
#include "platform/text_encodings.h"
#include "platform/text_lines.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/file_fixture.h"

namespace {

const QString kGreeting = QString::fromUtf8("Привет, мир");

QString withFirst(char16_t first, const QString &rest) { return QString(QChar(first)) + rest; }

QByteArray utf16(const QString &text, bool bigEndian) {
    QByteArray out;
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// What follows a byte-order mark is text, a second mark (U+FEFF) or its
// swapped form (U+FFFE) as the first character included.
TEST(ExactDecoding, TheCharacterAfterAMarkIsNeverReadAsAnotherMark) {
    struct Case {
        const char *name;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {"UTF-16LE, U+FFFE first", "\xFF\xFE" + utf16(withFirst(0xFFFE, kGreeting), false),
         withFirst(0xFFFE, kGreeting)},
        {"UTF-16LE, U+FEFF first", "\xFF\xFE" + utf16(withFirst(0xFEFF, kGreeting), false),
         withFirst(0xFEFF, kGreeting)},
        {"UTF-16BE, U+FFFE first", "\xFE\xFF" + utf16(withFirst(0xFFFE, kGreeting), true),
         withFirst(0xFFFE, kGreeting)},
        {"UTF-8, U+FEFF first", "\xEF\xBB\xBF" + withFirst(0xFEFF, kGreeting).toUtf8(),
         withFirst(0xFEFF, kGreeting)},
        {"UTF-8, plain", "\xEF\xBB\xBF" + kGreeting.toUtf8(), kGreeting},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::decodeStringListBytes(c.bytes), c.text);
    }
    EXPECT_EQ(platform::decodeUtf8("\xEF\xBB\xBF\xEF\xBB\xBFx"), withFirst(0xFEFF, "x"));
    EXPECT_EQ(platform::decodeUtf8("\xEF\xBB\xBFx"), "x");
    EXPECT_EQ(platform::decodeUtf8("x"), "x");
}

// Saving in an encoding and opening again in it gives the same text back,
// whatever its first character.
TEST(ExactDecoding, EveryEncodingWithAMarkRoundTripsALeadingMarkCharacter) {
    for (char16_t first : {char16_t(0xFEFF), char16_t(0xFFFE)}) {
        const QString text = withFirst(first, kGreeting + QStringLiteral("\r\n"));
        for (int index : {platform::Utf16LE, platform::Utf16BE, platform::Utf8}) {
            SCOPED_TRACE(index);
            if (first == 0xFFFE && index == platform::Utf8) continue;  // a noncharacter UTF-8 keeps anyway
            EXPECT_EQ(platform::decodeText(platform::encodeText(text, index), index), text);
        }
    }
    EXPECT_EQ(platform::utf16Exact(QByteArray("\x41\x00\x42", 3), false), "A");  // an odd last byte is dropped
}

// Loading and saving a settings file keeps its bytes as they were.
TEST(ExactDecoding, AUtf16SettingsFileIsNotDamagedByLoadingAndSaving) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Program.ini");
    const QString text = withFirst(0xFFFE, QStringLiteral("\r\n[Окно]\r\nЗаголовок=") + kGreeting + "\r\n");
    const QByteArray bytes = "\xFF\xFE" + utf16(text, false);
    test_support::writeBytes(path, bytes);
    platform::IniFile ini;
    ASSERT_TRUE(ini.load(path));
    EXPECT_EQ(ini.readString(QStringLiteral("Окно"), QStringLiteral("Заголовок")), kGreeting);
    ASSERT_TRUE(ini.save(path));
    EXPECT_EQ(test_support::readBytes(path), bytes);
}

}  // namespace
