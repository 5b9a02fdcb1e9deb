#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The six encodings that the text-file open and save dialogs offer, by the
// dialog's encoding index:
//
//   index  name       bytes written                     byte-order mark
//   0      ANSI       Windows-1251                      none
//   1      ASCII      7-bit ASCII                       none
//   2      UTF-16LE   UTF-16, little-endian             FF FE
//   3      UTF-16BE   UTF-16, big-endian                FE FF
//   4      UTF-8      UTF-8                             EF BB BF
//   5      UTF-7      UTF-7 (RFC 2152)                  none
//
// Saving a file in index i is `encodeText(text, i)`: the mark of that
// encoding, then the text exactly as given (callers end lines with CR LF
// themselves). Characters the encoding cannot hold become '?' (ANSI, ASCII).
//
// Opening a file in index i is `decodeText(bytes, i)`: a mark of that same
// encoding at the start is skipped; any other leading bytes are text (a UTF-8
// file opened as ANSI shows its mark as "п»ї"). Bytes the encoding does not
// define become U+FFFD (a byte from 0x80 up in ASCII or outside UTF-7's
// shifted runs, invalid UTF-8, a lone last byte of UTF-16).
//
// An index outside 0-5 is taken as 0 (ANSI).
namespace platform {

enum TextEncoding { Ansi = 0, Ascii = 1, Utf16LE = 2, Utf16BE = 3, Utf8 = 4, Utf7 = 5 };
constexpr int kTextEncodingCount = 6;

// "ANSI", "ASCII", "UTF-16LE", "UTF-16BE", "UTF-8", "UTF-7", in index order,
// for the dialogs' encoding list.
QStringList textEncodingNames();

// The byte-order mark written before a text in that encoding ("" for 0, 1, 5).
QByteArray byteOrderMark(int index);

QByteArray encodeText(const QString &text, int index);
QString decodeText(const QByteArray &bytes, int index);

// Whether decodeText(bytes, index) reads every byte as text of that encoding,
// so that writing the text back loses nothing of the file. Every byte is
// Windows-1251 (0x98 included, see cp1251.h); ASCII and UTF-7 take bytes below
// 0x80; UTF-8 takes well-formed UTF-8 only; UTF-16 takes whole two-byte units.
// A mark of that encoding at the start is skipped, as decodeText() does.
//   isValidText("\xCF\xF0\xE8", Utf8) == false   ("При" in Windows-1251)
//   isValidText("\xCF\xF0\xE8", Ansi) == true
bool isValidText(const QByteArray &bytes, int index);

// Whether encodeText(text, index) holds every character of the text, so that
// decodeText() gives it back unchanged: false where ANSI or ASCII would write
// "?" (an emoji, a Greek letter, Cyrillic in ASCII), or UTF-8 meets a lone
// surrogate. UTF-16 and UTF-7 hold every text.
bool canEncodeText(const QString &text, int index);

// Bytes that follow a byte-order mark (or have none), decoded exactly as they
// are: a U+FEFF or U+FFFE among them, the first character included, is an
// ordinary character and never read as a second mark, so a UTF-16LE text
// whose first character is U+FFFE is not byte-swapped and "\uFEFF\uFEFFx"
// saved with its mark comes back with its own U+FEFF. Invalid UTF-8 becomes
// U+FFFD; an odd last byte of UTF-16 is dropped.
QString utf8Exact(QByteArrayView bytes);
QString utf16Exact(QByteArrayView bytes, bool bigEndian);

// UTF-7 without a mark. The encoder writes A-Z a-z 0-9, blank, TAB, CR, LF
// and ! " # $ % & ' ( ) * , - . / : ; < = > ? @ [ ] ^ _ ` { | } as they are,
// "+" as "+-", and every other run of UTF-16 units in modified base64 between
// "+" and "-" (the "-" is left out before a character that is neither a
// base64 digit nor "-"): "Hi Mom -☺-!" -> "Hi Mom -+Jjo--!", "A≢Α." -> "A+ImIDkQ.".
// The decoder takes any RFC 2152 form; a "+" that opens no run stays "+".
QByteArray encodeUtf7(QStringView text);
QString decodeUtf7(QByteArrayView bytes);

}  // namespace platform
