#pragma once
#include <QByteArray>
#include <QString>

namespace platform {

// The plain text of an RTF document, as a rich edit shows it when asked for
// its text: control words are dropped, groups that hold no document text
// (font, colour and style tables, document info, pictures, objects, headers
// and footers, "\*" destinations, field instructions) are skipped, "\'xx" is
// a Windows-1251 byte, "\uN" a UTF-16 unit (its fallback characters skipped as
// "\ucN" says), "\par" and "\line" end a line with CR LF, "\tab" and "\cell"
// give a TAB. Line breaks in the RTF source itself are not text.
//   "{\rtf1{\fonttbl{\f0 Arial;}}\f0 \'cf\'f0\'e8\par \u1074?\'e2\par}"
// gives "При\r\nв\r\n".
// Bytes that are not RTF come back decoded as Windows-1251, unchanged.
QString rtfToPlainText(const QByteArray &rtf);

}  // namespace platform
