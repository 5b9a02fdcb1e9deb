#pragma once
#include "common/random_source.h"

#include <gtest/gtest.h>

#include <deque>
#include <utility>

// A random source that returns the values a test lists, in order, and
// checks that each was drawn with the bound the test expects.
class ScriptedRandom : public common::RandomSource {
public:
    // (bound, value) pairs.
    explicit ScriptedRandom(std::deque<std::pair<int, int>> draws = {}) : draws_(std::move(draws)) {}

    int below(int bound) override {
        ++count_;
        if (draws_.empty()) {
            ADD_FAILURE() << "unexpected draw out of " << bound;
            return 0;
        }
        const auto [expectedBound, value] = draws_.front();
        draws_.pop_front();
        EXPECT_EQ(bound, expectedBound);
        return value;
    }

    bool exhausted() const { return draws_.empty(); }
    int count() const { return count_; }

private:
    std::deque<std::pair<int, int>> draws_;
    int count_ = 0;
};

// Always draws the same value (clamped below the bound).
class ConstantRandom : public common::RandomSource {
public:
    explicit ConstantRandom(int value) : value_(value) {}
    int below(int bound) override {
        ++count_;
        return value_ < bound ? value_ : bound - 1;
    }
    int count() const { return count_; }

private:
    int value_;
    int count_ = 0;
};
