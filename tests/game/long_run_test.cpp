#include <gtest/gtest.h>

#include "game/constants.hpp"
#include "game/rules.hpp"
#include "random_input.hpp"

namespace platterun {
namespace {

constexpr int LongRunTicks = 100000;

struct TRunResult {
    TGame Game;
    TRandomGenerator Random;
    int GamesStarted = 0;
    std::int32_t BestScore = 0;
};

// Plays with random keys, timer requests and Space releases, checking the rules' promises after
// every tick; inputs come from their own generator so that they do not depend on the game's.
TRunResult PlayLongRun(std::uint64_t seed) {
    TRunResult run{TGame{}, TRandomGenerator(seed)};
    TRandomGenerator inputs(seed ^ 0x5eedU);
    for (int tick = 0; tick < LongRunTicks; ++tick) {
        const std::size_t platesBefore = run.Game.Dishes.size();
        const TGameState stateBefore = run.Game.GameState;
        // Mostly keep still so that games last long enough for the floor to fill up.
        const TKeys keys = testing::RandomKeys(inputs, 8, 4);
        Tick(run.Game, keys, run.Random);
        if (inputs.RandomBelow(100) == 0) {
            TimerTimer(run.Game);
        }
        if (inputs.RandomBelow(10) == 0) {
            FormKeyUp(run.Game, VkSpace);
        }

        const TGame& game = run.Game;
        if (stateBefore == gsTitle && game.GameState == gsPlaying) {
            ++run.GamesStarted;
            EXPECT_EQ(game.Dishes.size(), 1U);
        } else {
            EXPECT_LE(game.Dishes.size(), platesBefore + 1);
            EXPECT_GE(game.Dishes.size(), platesBefore);
        }
        EXPECT_GE(game.PlayerX, PlayerMin);
        EXPECT_LE(game.PlayerX, PlayerMax);
        EXPECT_GE(game.PlayerY, PlayerMin);
        EXPECT_LE(game.PlayerY, PlayerMax);
        for (const TDish& dish : game.Dishes) {
            EXPECT_NE(dish.VX, 0);
            EXPECT_NE(dish.VY, 0);
            EXPECT_GE(dish.Kind, 0);
            EXPECT_LT(dish.Kind, DishKinds);
        }
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "first broken at tick " << tick;
            break;
        }
        run.BestScore = std::max(run.BestScore, game.Score);
    }
    return run;
}

TEST(LongRun, KeepsEveryPromiseAndReplaysExactly) {
    const TRunResult first = PlayLongRun(20261218);
    const TRunResult again = PlayLongRun(20261218);
    EXPECT_EQ(first.Game, again.Game);
    EXPECT_EQ(first.Random, again.Random);
    // The run must really exercise the cycle and the scoring, not idle on the title screen.
    EXPECT_GT(first.GamesStarted, 10);
    EXPECT_GT(first.BestScore, 5);
}

} // namespace
} // namespace platterun
