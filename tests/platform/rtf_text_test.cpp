#include "platform/rtf_text.h"

#include <gtest/gtest.h>

using platform::rtfToPlainText;

TEST(RtfText, PlainTextOfRtf) {
    struct Case {
        const char *rtf;
        const char *text;
    };
    const Case cases[] = {
        {"{\\rtf1 Hello\\par World\\par}", "Hello\r\nWorld\r\n"},
        // Tables of fonts, colours and styles hold no text.
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
         "{\\stylesheet{\\s0 Normal;}}\\f0\\fs24 Text\\par}",
         "Text\r\n"},
        // \'xx bytes are Windows-1251.
        {"{\\rtf1 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}", "Привет"},
        // \uN with its one fallback character skipped; \uc0 means none.
        {"{\\rtf1 \\u1055?\\u1080?}", "Пи"},
        {"{\\rtf1 \\u1055\\'3f\\u1080\\'3fx}", "Пиx"},
        {"{\\rtf1\\uc0 \\u1055\\u1080 x}", "Пиx"},
        {"{\\rtf1\\uc2 \\u1055??x}", "Пx"},
        {"{\\rtf1 \\u-3913?}", "\xEF\x82\xB7"},
        // The fallback count belongs to the group.
        {"{\\rtf1 {\\uc2 a}\\u1055?b}", "aПb"},
        // Control words, their parameters and one delimiting blank vanish.
        {"{\\rtf1\\b bold\\b0  normal}", "bold normal"},
        {"{\\rtf1 a\\tab b\\line c}", "a\tb\r\nc"},
        {"{\\rtf1 \\{braces\\} and \\\\}", "{braces} and \\"},
        {"{\\rtf1 a\\~b\\-c\\_d}", "a\xC2\xA0" "bc\xE2\x80\x91" "d"},
        // Optional destinations, pictures and document info are skipped.
        {"{\\rtf1{\\*\\generator Writer;}{\\info{\\title T}}{\\pict\\pngblip 89504e47}Body}", "Body"},
        // A field shows its result, not its instruction.
        {"{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
        // Source line breaks are not text; an escaped one is a paragraph.
        {"{\\rtf1 one\r\ntwo\\\r\nthree}", "onetwo\r\nthree"},
        {"{\\rtf1 \\emdash \\ldblquote q\\rdblquote}", "\xE2\x80\x94\xE2\x80\x9Cq\xE2\x80\x9D"},
        // \binN skips N raw bytes.
        {"{\\rtf1 a{\\bin3 }{}b}", "ab"},
        // Unbalanced or truncated input ends quietly.
        {"{\\rtf1 a}}}b{", "ab"},
        {"{\\rtf1 a\\'c", "ac"},
        {"{\\rtf1 a\\", "a"},
    };
    for (const Case &c : cases) EXPECT_EQ(rtfToPlainText(c.rtf), QString::fromUtf8(c.text)) << c.rtf;
}

TEST(RtfText, TextThatIsNotRtfIsWindows1251) {
    EXPECT_EQ(rtfToPlainText("plain\r\n\xcf\xf0\xe8"), QString::fromUtf8("plain\r\nПри"));
    EXPECT_EQ(rtfToPlainText(""), "");
}
