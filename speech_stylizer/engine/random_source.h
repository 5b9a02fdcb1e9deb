#pragma once
#include <memory>

// The one pseudo-random source of the program, drawn by the stutterer, the
// drunk rule and the exclamations. Tests pass a scripted source so the
// results are fixed.
namespace tovarle {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform integer 0 .. bound-1; bound is at least 1.
    virtual int draw(int bound) = 0;
};

// A generator seeded from the clock when it is made.
std::unique_ptr<RandomSource> makeClockSeededRandom();

}  // namespace tovarle
