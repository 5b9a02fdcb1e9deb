/*
 * A Mersenne Twister behind RandomSource, seeded once from the clock's tick count when it is made;
 * each below() draws through a fresh uniform distribution.
 */
#include "common/random_source.h"

#include <chrono>
#include <random>

namespace common {

namespace {

class ClockSeededRandom final : public RandomSource {
public:
    ClockSeededRandom()
        : engine_(static_cast<std::mt19937::result_type>(
              std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

    int below(int bound) override {
        // A bound of 1 or less gives 0 rather than an empty range.
        if (bound <= 1) return 0;
        return std::uniform_int_distribution<int>(0, bound - 1)(engine_);
    }

private:
    std::mt19937 engine_;
};

}  // namespace

std::unique_ptr<RandomSource> makeClockSeededRandom() {
    return std::make_unique<ClockSeededRandom>();
}

}  // namespace common
