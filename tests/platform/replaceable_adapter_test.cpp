/*
 * Tests ReplaceableAdapter<Greeter>, which serves one default-built Greeter until a pointer
 * replaces it. replace returns the previous replacement, so putting fakes back in reverse order
 * unwinds nested levels.
 */
#include "platform/replaceable_adapter.h"

#include <gtest/gtest.h>

namespace {

struct Greeter {
    virtual ~Greeter() = default;
    virtual const char *greet() { return "real"; }
};

struct FakeGreeter : Greeter {
    explicit FakeGreeter(const char *word) : word(word) {}
    const char *greet() override { return word; }
    const char *word;
};

using Greeters = platform::ReplaceableAdapter<Greeter>;

}  // namespace

TEST(ReplaceableAdapter, ServesTheRealAdapterUntilReplacedAndHandsBackThePrevious) {
    EXPECT_STREQ(Greeters::current().greet(), "real");
    EXPECT_EQ(Greeters::replacement(), nullptr);
    Greeter &real = Greeters::current();
    EXPECT_EQ(&Greeters::current(), &real);  // one instance, built once

    FakeGreeter outer("outer"), inner("inner");
    // The first replace returns nullptr because no replacement was set.
    EXPECT_EQ(Greeters::replace(&outer), nullptr);
    EXPECT_STREQ(Greeters::current().greet(), "outer");
    EXPECT_EQ(Greeters::replace(&inner), &outer);
    EXPECT_STREQ(Greeters::current().greet(), "inner");
    EXPECT_EQ(Greeters::replacement(), &inner);

    // Putting back in reverse order restores each level, down to the real one.
    EXPECT_EQ(Greeters::replace(&outer), &inner);
    EXPECT_STREQ(Greeters::current().greet(), "outer");
    // Passing nullptr drops the replacement, and current() again returns the very same real
    // instance.
    EXPECT_EQ(Greeters::replace(nullptr), &outer);
    EXPECT_EQ(&Greeters::current(), &real);
    EXPECT_EQ(Greeters::replacement(), nullptr);
}
