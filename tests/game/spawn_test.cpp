#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "game/rules.hpp"
#include "scripted_random.hpp"

namespace platterun {
namespace {

using testing::TScriptedRandom;

struct SpawnCase {
    const char* Name;
    std::vector<std::int32_t> Draws;
    TDish Expected;
};

void PrintTo(const SpawnCase& c, std::ostream* os) {
    *os << c.Name;
}

class SpawnDishTest : public ::testing::TestWithParam<SpawnCase> {};

TEST_P(SpawnDishTest, PlacesPlateFromSevenDraws) {
    const SpawnCase& c = GetParam();
    TGame game;
    game.Dishes.resize(1);
    TScriptedRandom random(c.Draws);
    SpawnDish(game, 0, random);
    EXPECT_EQ(game.Dishes[0], c.Expected);
    EXPECT_EQ(random.Used(), 7U);
    EXPECT_EQ(random.Bounds, (std::vector<std::int32_t>{2, 480, 5, 2, 480, 5, 4}));
}

// Plates start wholly outside the field: -32 ... -271 on the near sides, 480 ... 719 on the far.
INSTANTIATE_TEST_SUITE_P(
    Draws, SpawnDishTest,
    ::testing::Values(SpawnCase{"AllLowest", {0, 0, 0, 0, 0, 0, 0}, {-32, -32, 1, 1, 0}},
                      SpawnCase{"AllHighest", {1, 479, 4, 1, 479, 4, 3}, {719, 719, -5, -5, 3}},
                      SpawnCase{"RightThenTop", {1, 479, 4, 0, 0, 0, 2}, {719, -32, -5, 1, 2}},
                      SpawnCase{"DeepestLeft", {0, 479, 2, 1, 1, 3, 1}, {-271, 480, 3, -4, 1}},
                      SpawnCase{"OddDepthTruncates", {0, 3, 0, 0, 5, 0, 0}, {-33, -34, 1, 1, 0}}),
    [](const auto& test) { return test.param.Name; });

TEST(SpawnDish, LeavesEveryOtherPlateUntouched) {
    TGame game;
    game.Dishes = {{1, 2, 3, 4, 0}, {5, 6, 7, 8, 1}, {9, 10, 11, 12, 2}};
    const TGame before = game;
    TScriptedRandom random({1, 10, 1, 0, 20, 2, 3});
    SpawnDish(game, 1, random);
    EXPECT_EQ(game.Dishes[0], before.Dishes[0]);
    EXPECT_EQ(game.Dishes[2], before.Dishes[2]);
    EXPECT_EQ(game.Dishes[1], (TDish{485, -42, -2, 3, 3}));
}

// The windowed tests look at the waiter in the middle rows early in a game and trust that no plate
// is drawn over him yet. From every start, a plate needs at least Ticks ticks to come within a
// sprite of the rows the waiter reaches in Steps steps up or down from the middle.
struct EarlyRows {
    std::int32_t Steps;
    std::int32_t Ticks;
};

class EarlyPlates : public ::testing::TestWithParam<EarlyRows> {};

TEST_P(EarlyPlates, ComeNoNearerToTheMiddleRowsBeforeTheirTime) {
    const std::int32_t reach = GetParam().Steps * PlayerStep;
    const std::int32_t top = PlayerStart - reach - SpriteSize;
    const std::int32_t bottom = PlayerStart + reach + SpriteSize;
    std::int32_t soonest = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t side = 0; side < SpawnSides; ++side) {
        for (std::int32_t depth = 0; depth < SpawnRange; depth += 2) {
            for (std::int32_t speed = 0; speed < SpawnSpeeds; ++speed) {
                TGame game;
                game.GameState = gsPlaying;
                game.Dishes.resize(1);
                TScriptedRandom draws({0, 0, 0, side, depth, speed, 0});
                SpawnDish(game, 0, draws);
                // Far from the plate's column, so that nothing ends the game.
                game.PlayerX = PlayerMax;
                game.PlayerY = PlayerStart;
                testing::TZeroRandom random;
                for (std::int32_t tick = 1; tick < soonest; ++tick) {
                    Tick(game, TKeys{}, random);
                    const std::int32_t y = game.Dishes[0].Y;
                    if (y + SpriteSize > top && y < bottom) {
                        soonest = tick;
                        break;
                    }
                }
            }
        }
    }
    EXPECT_GE(soonest, GetParam().Ticks);
}

// At 20 ms a tick: 2.4 s for a waiter who stays in the middle row, 2.2 s within ten steps of it.
INSTANTIATE_TEST_SUITE_P(Rows, EarlyPlates,
                         ::testing::Values(EarlyRows{0, 123}, EarlyRows{10, 113}));

} // namespace
} // namespace platterun
