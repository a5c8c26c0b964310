/*
 * Checks the generator by its draws: their range, coverage, evenness and repeatability. The seeds
 * are fixed, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/random.hpp"

namespace platterun {
namespace {

TEST(RandomGenerator, StaysInRangeAndCoversIt) {
    TRandomGenerator random(12345);
    for (const std::int32_t n : {1, 2, 4, 5, 480}) {
        std::vector<int> seen(static_cast<std::size_t>(n), 0);
        // For 480, the widest range, this is about 41 draws a value, so a value never seen points
        // to a gap rather than to chance.
        for (int i = 0; i < 20000; ++i) {
            const std::int32_t draw = random.RandomBelow(n);
            ASSERT_GE(draw, 0);
            ASSERT_LT(draw, n);
            ++seen[static_cast<std::size_t>(draw)];
        }
        for (const int count : seen) {
            EXPECT_GT(count, 0) << "n = " << n;
        }
    }
}

TEST(RandomGenerator, IsRoughlyUniform) {
    TRandomGenerator random(7);
    std::array<int, 5> counts{};
    constexpr int Draws = 100000;
    for (int i = 0; i < Draws; ++i) {
        ++counts[static_cast<std::size_t>(random.RandomBelow(5))];
    }
    for (const int count : counts) {
        // Each value may come 18,000 to 22,000 times.
        EXPECT_NEAR(count, Draws / 5, Draws / 50);
    }
}

TEST(RandomGenerator, SameSeedSameDrawsOtherSeedOtherDraws) {
    TRandomGenerator a(99);
    TRandomGenerator b(99);
    TRandomGenerator c(100);
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const std::int32_t x = a.RandomBelow(480);
        EXPECT_EQ(x, b.RandomBelow(480));
        differences += x != c.RandomBelow(480) ? 1 : 0;
    }
    EXPECT_EQ(a, b);
    // Unrelated draws below 480 still agree about once in 480, so a few matches are allowed.
    EXPECT_GT(differences, 90);
}

} // namespace
} // namespace platterun
