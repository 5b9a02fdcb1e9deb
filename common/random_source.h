#pragma once
#include <memory>

namespace common {

// A program's one pseudo-random generator, handed to everything that draws
// at random (Orbelline's random theme, group and event; Tovarle's stutterer,
// drunk speech and exclamations). Tests pass a scripted source so the results
// are fixed.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform integer 0 .. bound-1; bound is at least 1.
    virtual int below(int bound) = 0;
};

// A generator seeded from the clock when it is made.
std::unique_ptr<RandomSource> makeClockSeededRandom();

}  // namespace common
