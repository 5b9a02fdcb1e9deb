#pragma once
#include <memory>

namespace plot {

// The program's one pseudo-random generator: every random theme, group and
// event is drawn from it. Tests pass a scripted source.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform integer 0 .. bound-1; bound is at least 1.
    virtual int below(int bound) = 0;
};

// A generator seeded from the clock when it is made.
std::unique_ptr<RandomSource> makeClockSeededRandom();

}  // namespace plot
