/*
 * Checks that platform::upper keeps the UTF-16 length of its input even where full Unicode case
 * mapping would change it (ß, dotted capital I), matches the expected upper forms including a
 * supplementary-plane letter, and that platform::lower lowercases mixed-case Cyrillic.
 */
#include "platform/text_case.h"

#include <gtest/gtest.h>

TEST(TextCase, KeepsTheLength) {
    struct Case { const char *text, *up, *low; };
    const Case cases[] = {
        {"Ёлка", "ЁЛКА", "ёлка"},
        {"straße", "STRAßE", "straße"},
        {"İ", "İ", "i̇"},
        {"𐐨x", "𐐀X", "𐐨x"},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(platform::upper(text), QString::fromUtf8(c.up)) << c.text;
        EXPECT_EQ(platform::upper(text).size(), text.size());
        EXPECT_EQ(platform::lower(text).size(), text.size());
    }
    EXPECT_EQ(platform::lower(QString::fromUtf8("МоСКВА")), QString::fromUtf8("москва"));
}
