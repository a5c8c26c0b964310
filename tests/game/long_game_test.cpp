#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include "game/constants.hpp"
#include "game/rules.hpp"
#include "random_input.hpp"

namespace platterun {
namespace {

// One hour at 50 ticks a second, one plate asked for every 100 ticks: 1,800 plates at the end.
constexpr int HourOfTicks = 180000;
constexpr int TicksPerPlate = 100;

// The rules end a game at the first hit; to reach an hour-long floor the test puts the waiter
// back on it after each hit, which leaves a state the rules could have reached by luck.
TEST(LongGame, AnHourOfPlayKeepsEveryPromise) {
    TGame game;
    TRandomGenerator random(3600);
    TRandomGenerator inputs(3601);
    Tick(game, {.Space = true}, random);
    ASSERT_EQ(game.GameState, gsPlaying);

    std::int32_t lastScore = 0;
    auto since = std::chrono::steady_clock::now();
    for (int tick = 1; tick <= HourOfTicks; ++tick) {
        if (tick % TicksPerPlate == 0) {
            TimerTimer(game);
        }
        const std::size_t plates = game.Dishes.size();
        const TKeys keys = testing::RandomKeys(inputs, 3);
        const auto caption = Tick(game, keys, random);
        ASSERT_TRUE(caption.has_value());
        ASSERT_EQ(caption->View(), TCaption::Playing(game.Score).View());
        ASSERT_GE(game.Score, lastScore);
        lastScore = game.Score;
        ASSERT_LE(game.Dishes.size(), plates + 1);
        ASSERT_GE(game.PlayerX, PlayerMin);
        ASSERT_LE(game.PlayerX, PlayerMax);
        ASSERT_GE(game.PlayerY, PlayerMin);
        ASSERT_LE(game.PlayerY, PlayerMax);
        for (const TDish& dish : game.Dishes) {
            // Plates leave and come back long before their speed or position could grow large.
            ASSERT_TRUE(dish.VX != 0 && dish.VY != 0);
            ASSERT_TRUE(dish.Kind >= 0 && dish.Kind < DishKinds);
            ASSERT_TRUE(dish.X > -2 * FieldSize && dish.X < 3 * FieldSize) << dish.X;
            ASSERT_TRUE(dish.Y > -2 * FieldSize && dish.Y < 3 * FieldSize) << dish.Y;
        }
        if (game.GameState == gsGameOver) {
            game.GameState = gsPlaying;
        }
        if (tick % (HourOfTicks / 6) == 0) {
            const auto now = std::chrono::steady_clock::now();
            const auto ns = std::chrono::duration<double, std::nano>(now - since).count();
            // Reported, not asserted: the per-tick cost should grow in step with the plates.
            std::cout << "after " << tick << " ticks: " << game.Dishes.size() << " plates, "
                      << ns / (HourOfTicks / 6) << " ns a tick with the checks, score "
                      << game.Score << '\n';
            since = now;
        }
    }
    EXPECT_EQ(game.Dishes.size(), static_cast<std::size_t>(HourOfTicks / TicksPerPlate + 1));
}

} // namespace
} // namespace platterun
