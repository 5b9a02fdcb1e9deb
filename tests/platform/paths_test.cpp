/*
 * Checks that joinPath joins a folder and a name with exactly one slash, and that
 * isSafeComponentName accepts a single component but rejects empty, ".", "..", slashes and NUL.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

TEST(Paths, JoinsWithOneSlash) {
    EXPECT_EQ(platform::joinPath("/a/b", "c"), QString("/a/b/c"));
    EXPECT_EQ(platform::joinPath("/a/b/", "/c"), QString("/a/b/c"));
    EXPECT_EQ(platform::joinPath("/", "c"), QString("/c"));
    EXPECT_EQ(platform::joinPath("", "c"), QString("c"));
}

TEST(Paths, SafeComponentNames) {
    for (const char *bad : {"", ".", "..", "a/b", "/"}) EXPECT_FALSE(platform::isSafeComponentName(bad)) << bad;
    EXPECT_FALSE(platform::isSafeComponentName(QString("a") + QChar(u'\0')));
    for (const char *good : {"Темы", "a.b", "...", ".hidden"})
        EXPECT_TRUE(platform::isSafeComponentName(QString::fromUtf8(good))) << good;
}
