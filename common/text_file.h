#pragma once
#include <QByteArray>
#include <QString>

#include <functional>

// Reading plain-text documents whose encoding nobody told us: byte-order
// marks, UTF-8 without a mark, and the five Cyrillic 8-bit code pages, which
// are told apart by letter statistics and converted to Windows-1251.
namespace common {

// The five Cyrillic 8-bit code pages, by the numbers every operation of
// `decode` uses: 1 Windows-1251, 2 DOS 866, 3 Mac Cyrillic, 4 ISO 8859-5,
// 5 KOI8-R. No state; every operation is static, so `decode().autodetect(t)`
// and `decode::autodetect(t)` are the same call.
//
// Letters follow the published code pages; the other bytes from 0x80 up are
// mapped by fixed rules that callers rely on, among them:
//   win2koi turns every non-letter 0x80-0xBF into a blank ("«Ёлка»" comes back
//           from KOI8-R as " Ёлка "), koi2win turns 0xA4-0xBF (but Ё) into a
//           blank and leaves 0x80-0xA2 alone;
//   dos2win turns the 866 box-drawing bytes 0xB0-0xBF into р-я and leaves
//           0xC0-0xDF alone (they read as А-Я).
class decode {
public:
    // Code page numbers.
    enum Page { Windows1251 = 1, Dos866 = 2, MacCyrillic = 3, Iso8859_5 = 4, Koi8R = 5 };

    // 0 for a byte below 0x80, +1 for a letter byte of the page, -1 otherwise.
    static int winLetterByte(unsigned char b);
    static int dosLetterByte(unsigned char b);
    static int koiLetterByte(unsigned char b);
    static int macLetterByte(unsigned char b);
    static int isoLetterByte(unsigned char b);

    // One byte from Windows-1251 to another page and back.
    static int win2dos(unsigned char b);
    static int win2koi(unsigned char b);
    static int win2mac(unsigned char b);
    static int win2iso(unsigned char b);
    static int dos2win(unsigned char b);
    static int koi2win(unsigned char b);
    static int mac2win(unsigned char b);
    static int iso2win(unsigned char b);

    // Windows-1251 upper case: 0xE0 and up lose 0x20, ё (0xB8) becomes Ё (0xA8).
    static int uppercase(unsigned char b);

    // The same maps over a whole buffer, in place; the length never changes
    // and NUL bytes are passed over like any other byte below 0x80.
    static void win2dos(QByteArray &text);
    static void win2koi(QByteArray &text);
    static void win2mac(QByteArray &text);
    static void win2iso(QByteArray &text);
    static void dos2win(QByteArray &text);
    static void koi2win(QByteArray &text);
    static void mac2win(QByteArray &text);
    static void iso2win(QByteArray &text);

    // The page of an 8-bit text, judged on its first min(length up to the
    // first NUL, 4000) bytes by three votes: plausible letter bytes, closeness
    // to Russian letter frequencies and one-letter words (а в и к о с у я
    // between blanks). Most votes win; ties go by the order 1, 2, 5, 3, 4.
    // A sample without a single letter of any page gives 1.
    static int autodetect(QByteArrayView text);

    // Converts the whole text in place from page `source` to page `target`
    // through Windows-1251. Source 0 means: autodetect it first. A target
    // equal to the source or outside 1-5, or a source outside 0-5, leaves the
    // text alone.
    static void convert(QByteArray &text, int source, int target);
};

// A file's bytes as the suite's string list loads them.
struct StringListFile {
    // 1200 (UTF-16LE mark), 1201 (UTF-16BE mark), 65001 (UTF-8 mark), or
    // 1251 when there is no byte-order mark.
    int codePage = 1251;
    // The bytes after the mark; for 1251, the raw bytes with every line
    // ended by CR LF (so detection sees the bytes the text is made of).
    QByteArray bytes;
    // The list text: every line, the last included, followed by CR LF.
    // Without a mark the bytes are read as Windows-1251.
    QString text;
};

StringListFile loadStringList(const QByteArray &fileBytes);

// The text with CR LF after every line, the last included; lines end at
// CR LF, LF or CR, and an empty text stays empty. A text that is already so
// comes back shared, without a copy.
QByteArray crLfLines(const QByteArray &bytes);
QString crLfLines(const QString &text);

// The encoding of a loaded list: its mark's code page 1200, 1201 or 65001;
// -65001 for UTF-8 without a mark, that is bytes that are valid UTF-8 with at
// least one multi-byte sequence, or (for UTF-8 with a few damaged places)
// bytes whose well-formed multi-byte sequences outnumber their malformed
// bytes and whose list text has more than a tenth of its characters (the last
// one not looked at) "Р" or "С", the Windows-1251 reading of the lead bytes of
// Cyrillic UTF-8; otherwise 1251. So Windows-1251 text full of "Р" and "С"
// stays Windows-1251.
int getEncoding(const StringListFile &list);

// The longest text a document may have: positions in a text are 32-bit.
constexpr qint64 kMaxTextUnits = (qint64(1) << 31) - 1;

// Reads a text file of any of the supported encodings into UTF-16 text with
// CR LF after every line, the last included, and remembers the encoding's
// name: "UCS-2 LE", "UCS-2 BE", "UTF-8", "UTF-8 without BOM", or for 8-bit
// text the detected page: "Windows-1251", "OEM 866", "Macintosh",
// "ISO 8859-5", "KOI8-R". An empty file gives "" named "Windows-1251"; a file
// that cannot be read gives "" and an empty name, and failure() tells why.
// What follows a byte-order mark is decoded as it is, so a second mark is a
// character of the text.
//
// Only regular files are read (a FIFO or a device, also behind a symlink, is
// refused without blocking). A file whose text could not fit kMaxTextUnits is
// refused before it is read: 2^31 bytes or more (UTF-16 by its mark: two bytes
// a unit), or a text that CR LF line ends would take past the limit. The abort
// check, when set, is asked between pieces of a few megabytes while reading
// and decoding, so a stop interrupts even a read of gigabytes within a
// fraction of a second. One object per thread.
//
// The bytes are read once; one count over them decides the encoding and the
// exact length of the text, and one more pass decodes them with the line
// breaks made CR LF on the way. A text of less than a few megabytes without a
// mark is first decoded as UTF-8 in a single pass that counts as it goes;
// only when that reading is not clean UTF-8 is the text counted and decoded
// as above. A text of several megabytes is read, counted
// and decoded in pieces on every core, cut only where no character and no
// CR LF is split, so the text is the same as a reading in one piece.
class ReadTextFile {
public:
    enum class Failure { None, CannotRead, TooLarge, Aborted };

    QString read(const QString &fileName);
    // The text of a file's bytes already in memory, exactly as read() gives it
    // (the encoding name and failure() too). Large texts are decoded in pieces
    // on several threads; pieceBytes > 0 sets the size of the pieces and puts
    // several threads to work whatever the size, which tests use to put piece
    // seams at every kind of place.
    QString decode(const QByteArray &bytes, qsizetype pieceBytes = 0);
    int getEncoding(const StringListFile &list) const { return common::getEncoding(list); }
    // The most memory the last read() or decode() held at once for the
    // file's bytes and the text, counted piece by piece: the bytes not yet
    // given back and the text decoded so far. read() gives each piece of a
    // large file's bytes (kKeptBytes and more) back once it is decoded, so
    // such a file costs about its text, not its text and its bytes.
    qint64 peakMemory() const { return peakHeld_; }
    // read() keeps the room for a file's bytes of less than this many for the
    // next file, so reading many small files allocates and maps no memory
    // for their bytes after the first.
    static const qsizetype kKeptBytes;
    // The name found by the last read(); empty before the first.
    const QString &encodingName() const { return encoding_; }
    // Why the last read() gave nothing; None after a successful read.
    Failure failure() const { return failure_; }
    // Asked between pieces of work; true stops the read (Failure::Aborted).
    void setAbortCheck(std::function<bool()> check) { abortCheck_ = std::move(check); }

private:
    bool aborted() const { return abortCheck_ && abortCheck_(); }
    QString decodeBytes(const QByteArray &bytes, qsizetype pieceBytes, bool releaseBytes);

    QByteArray bytes_;  // the last file's bytes; their room kept when small
    QString encoding_;
    Failure failure_ = Failure::None;
    qint64 peakHeld_ = 0;
    std::function<bool()> abortCheck_;
};

// The text of a file read in the encoding named by one of the names that
// ReadTextFile::read reports, without detection: the UTF-8 names read UTF-8
// (a mark is skipped); every other name loads the file as the string list
// does (by its byte-order mark, else Windows-1251), and a page name then
// converts the 8-bit text from that page. "" when the file cannot be read,
// is not a regular file, or is too large (as for ReadTextFile::read).
QString readTextFromFile(const QString &fileName, const QString &encodingName);

}  // namespace common
