/*
 * Checks the CP1251 conversions: all 256 byte values survive a decode followed by an encode, the
 * upper half decodes the same way the iconv tool does, and Russian text with typographic signs
 * round-trips. A character outside the code page encodes as a single question mark.
 */
#include "platform/cp1251.h"

#include <gtest/gtest.h>

#include <QProcess>

TEST(Cp1251, RoundTripsEveryByte) {
    QByteArray all(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    EXPECT_EQ(platform::toCp1251(platform::fromCp1251(all)), all);
}

TEST(Cp1251, AgreesWithIconv) {
    // Every assigned byte of the code page, decoded by iconv as the reference.
    QByteArray bytes;
    for (int i = 0x80; i < 256; ++i)
        if (i != 0x98) bytes.append(static_cast<char>(i));
    QProcess iconv;
    iconv.start("iconv", {"-f", "CP1251", "-t", "UTF-8"});
    // If iconv cannot be started, the test is skipped rather than failed.
    if (!iconv.waitForStarted()) GTEST_SKIP() << "iconv is not installed";
    iconv.write(bytes);
    iconv.closeWriteChannel();
    ASSERT_TRUE(iconv.waitForFinished());
    EXPECT_EQ(platform::fromCp1251(bytes), QString::fromUtf8(iconv.readAllStandardOutput()));
}

TEST(Cp1251, RussianText) {
    const QString text = QString::fromUtf8("Ёлка «ёж» — №5");
    EXPECT_EQ(platform::fromCp1251(platform::toCp1251(text)), text);
    EXPECT_EQ(platform::toCp1251(QString::fromUtf8("日")), QByteArray("?"));
}
