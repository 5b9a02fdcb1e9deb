// Documents a user may be sent that are built to hurt: archives that inflate
// to gigabytes, texts too large for a text, FIFOs and devices, and a stop
// request in the middle of a long read. The bombs are made here, at run time.
#include "common/convert_x.h"
#include "common/text_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "tests/support/file_fixture.h"
#include "tests/support/zip_fixture.h"

namespace {

using common::ConvertX;
using common::ReadTextFile;
using test_support::writeBytes;
using test_support::writeZip;

const QString kConversionFailed = QStringLiteral("Ошибка преобразования!");

QByteArray docxBody(const QByteArray &paragraphs) {
    return "<?xml version=\"1.0\"?><w:document><w:body>" + paragraphs + "</w:body></w:document>";
}

// Markup that compresses to almost nothing: a paragraph followed by a
// comment of `padding` blanks.
QByteArray inflatingBody(const QByteArray &text, qsizetype padding) {
    return docxBody("<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p><!--" + QByteArray(padding, ' ') + "-->");
}

class HostileDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString &name) const { return dir_.filePath(name); }
    QString sparse(const QString &name, qint64 size) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
        return file.fileName();
    }
    QString fifo(const QString &name) const {
        const QString p = path(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
        return p;
    }
    QTemporaryDir dir_;
    ConvertX conv_;
};

// A document of a few kilobytes that inflates past 100 times its size (and
// past the first megabyte) fails with the converter's message at once.
TEST_F(HostileDocumentsTest, AnArchiveThatInflatesTooFarFailsAsAWhole) {
    const QString docx = path("bomb.docx");
    writeZip(docx, "word/document.xml", inflatingBody("Бомба", 16 << 20));
    ASSERT_LT(QFileInfo(docx).size(), 160 << 10);
    EXPECT_EQ(conv_.read(docx), QString());
    EXPECT_EQ(conv_.message(), kConversionFailed);
}

// The allowance holds for all members of one document together: each slide
// alone is small, the eight together are not.
TEST_F(HostileDocumentsTest, ThePresentationAllowanceCoversAllSlidesTogether) {
    QList<std::pair<QByteArray, QByteArray>> slides;
    for (int n = 1; n <= 8; ++n)
        slides.append({"ppt/slides/slide" + QByteArray::number(n) + ".xml",
                       "<p:sld><a:p><a:r><a:t>Слайд</a:t></a:r></a:p>" + QByteArray(800 << 10, ' ') +
                           "</p:sld>"});
    const QString pptx = path("slides.pptx");
    writeZip(pptx, slides);
    EXPECT_EQ(conv_.read(pptx), QString());
    EXPECT_EQ(conv_.message(), kConversionFailed);

    // The same slides without the padding are read, every one of them.
    for (auto &slide : slides) slide.second = "<p:sld><a:p><a:r><a:t>Слайд</a:t></a:r></a:p></p:sld>";
    writeZip(pptx, slides);
    EXPECT_EQ(conv_.read(pptx), QString("Слайд\r\n").repeated(8));
    EXPECT_EQ(conv_.message(), QString());
}

// Ordinary documents inflate far less than the allowance, and a small one
// may always inflate to a megabyte.
TEST_F(HostileDocumentsTest, AnOrdinaryDocumentIsReadWhole) {
    const QString docx = path("letter.docx");
    writeZip(docx, "word/document.xml", inflatingBody("Письмо", 600 << 10));
    EXPECT_EQ(conv_.read(docx), QStringLiteral("Письмо\r\n"));
    EXPECT_EQ(conv_.message(), QString());
}

// A text whose file is too large for a text is refused before it is read,
// so a sparse file of 3 GB costs neither time nor memory.
TEST_F(HostileDocumentsTest, AHugeTextIsRefusedFromItsSize) {
    const QString huge = sparse("huge.txt", qint64(3) << 30);
    QElapsedTimer clock;
    clock.start();
    ReadTextFile reader;
    EXPECT_EQ(reader.read(huge), QString());
    EXPECT_EQ(reader.failure(), ReadTextFile::Failure::TooLarge);
    EXPECT_EQ(reader.encodingName(), QString());
    EXPECT_EQ(conv_.read(huge), QString());
    EXPECT_EQ(conv_.message(), kConversionFailed);
    EXPECT_EQ(conv_.read(sparse("huge.html", qint64(3) << 30)), QString());
    EXPECT_EQ(conv_.message(), kConversionFailed);
    EXPECT_EQ(common::readTextFromFile(huge, QStringLiteral("UTF-8")), QString());
    EXPECT_LT(clock.elapsed(), 10000);  // a sanity bound, far above the few ms it takes
}

// A stop request ends the read of a large file between pieces.
TEST_F(HostileDocumentsTest, AStopInterruptsReadingALargeText) {
    const QString big = sparse("big.txt", qint64(96) << 20);
    int asked = 0;
    ReadTextFile reader;
    reader.setAbortCheck([&] { return ++asked > 1; });
    EXPECT_EQ(reader.read(big), QString());
    EXPECT_EQ(reader.failure(), ReadTextFile::Failure::Aborted);

    bool stop = false;
    conv_.setAbortCheck([&] { return stop; });
    stop = true;
    EXPECT_EQ(conv_.read(big), QString());
    EXPECT_EQ(conv_.message(), kConversionFailed);
    stop = false;
    writeBytes(path("small.txt"), "Текст");
    EXPECT_EQ(conv_.read(path("small.txt")), QStringLiteral("Текст\r\n"));
}

// A FIFO (or a link to one, or to a device) is never opened for reading, so
// nothing blocks; every way of reading refuses it.
TEST_F(HostileDocumentsTest, NoReaderBlocksOnAFifoOrReadsADevice) {
    const QString pipe = fifo("pipe.txt");
    ASSERT_TRUE(QFile::link(pipe, path("link.html")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("zero.rtf")));
    for (const QString &p : {pipe, path("link.html"), path("zero.rtf")}) {
        SCOPED_TRACE(p.toStdString());
        EXPECT_EQ(conv_.read(p), QString());
        EXPECT_FALSE(conv_.message().isEmpty());
        ReadTextFile reader;
        EXPECT_EQ(reader.read(p), QString());
        EXPECT_EQ(reader.failure(), ReadTextFile::Failure::CannotRead);
    }
}

// What follows a mark is read as it is: a UTF-16LE text that starts with
// U+FFFE is not byte-swapped, and a second U+FEFF stays.
TEST_F(HostileDocumentsTest, TheTextAfterAMarkStaysAsItIs) {
    QByteArray le("\xFF\xFE\xFE\xFF", 4);
    for (QChar c : QStringLiteral("Привет, мир")) {
        le += char(c.unicode() & 0xFF);
        le += char(c.unicode() >> 8);
    }
    writeBytes(path("le.txt"), le);
    ReadTextFile reader;
    EXPECT_EQ(reader.read(path("le.txt")), QString(QChar(0xFFFE)) + "Привет, мир\r\n");
    EXPECT_EQ(reader.encodingName(), "UCS-2 LE");

    writeBytes(path("u8.txt"), "\xEF\xBB\xBF\xEF\xBB\xBFмир");
    EXPECT_EQ(reader.read(path("u8.txt")), QString(QChar(0xFEFF)) + "мир\r\n");
    EXPECT_EQ(reader.encodingName(), "UTF-8");
    EXPECT_EQ(common::readTextFromFile(path("u8.txt"), "UTF-8"), QString(QChar(0xFEFF)) + "мир\r\n");
}

// A large UTF-8 text read in pieces gives exactly what one decode gives,
// also where a piece boundary cuts a letter in two.
TEST_F(HostileDocumentsTest, ATextReadInPiecesIsTheSameAsReadWhole) {
    QByteArray bytes = "\xEF\xBB\xBF";
    bytes += QByteArray(16 << 20, 'a').left((16 << 20) - 1);  // the next letter straddles the cut
    bytes += QString::fromUtf8("ёж\nконец").toUtf8();
    writeBytes(path("pieces.txt"), bytes);
    ReadTextFile reader;
    const QString text = reader.read(path("pieces.txt"));
    ASSERT_EQ(reader.failure(), ReadTextFile::Failure::None);
    EXPECT_EQ(text.size(), (16 << 20) - 1 + 2 + 2 + 5 + 2);
    EXPECT_TRUE(text.endsWith(QString::fromUtf8("aёж\r\nконец\r\n")));
    EXPECT_FALSE(text.contains(QChar(0xFFFD)));
}

}  // namespace
