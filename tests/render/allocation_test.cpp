// Counts every allocation the program makes, to hold the promise that neither a tick nor a frame
// allocates once the game is under way. Its own program, so that the counting operator new
// replaces the standard one nowhere else.
#include <gtest/gtest.h>

#include <memory>

#include "game/input.hpp"
#include "random_input.hpp"
#include "render/art_set.hpp"
#include "render/frame_composer.hpp"
#include "replaced_new.hpp"

namespace platterun {
namespace {

using testing::Allocations;

// Ten minutes at 50 ticks a second, a plate asked for every two seconds as the window's timer does.
constexpr int TenMinutes = 30000;
constexpr int TimerTicks = 100;

// What one step of the game's loop allocates: the tick, then the frame.
struct TStepCost {
    std::size_t Tick = 0;
    std::size_t Frame = 0;
};

class Allocation : public ::testing::Test {
  protected:
    TStepCost Step(const TInput& input) {
        const std::size_t before = Allocations;
        Advance(Game, input, Random);
        const std::size_t afterTick = Allocations;
        Composer.Compose(Game);
        return {afterTick - before, Allocations - afterTick};
    }

    TArtSet Art;
    TRaster BackBuffer{FieldSize, FieldSize};
    TCanvas Canvas{BackBuffer, Art.Face};
    TFrameComposer Composer{Art.Art, Canvas};
    TGame Game;
    TRandomGenerator Random{600};
};

TEST(AllocationCount, SeesEveryKindOfNew) {
    const std::size_t before = Allocations;
    auto list = std::make_unique<std::vector<int>>(10);
    TRaster raster(2, 2);
    EXPECT_EQ(Allocations - before, 3U);
}

// The rules end a game at the first hit; to keep one going for ten minutes the test puts the
// waiter back on the floor after each hit, a state the rules could have reached by luck.
TEST_F(Allocation, NoneInATickOrAFrameOverTenMinutesOfPlay) {
    TRandomGenerator keys(601);
    Composer.Compose(Game);
    Step({{}, {.Space = true}});
    ASSERT_EQ(Game.GameState, gsPlaying);
    const std::size_t reserved = Game.Dishes.capacity();

    std::size_t tickAllocations = 0;
    std::size_t frameAllocations = 0;
    for (int tick = 1; tick <= TenMinutes; ++tick) {
        TInput input{{}, testing::RandomKeys(keys, 3)};
        if (tick % TimerTicks == 0) {
            input.Timer();
        }
        const TStepCost cost = Step(input);
        tickAllocations += cost.Tick;
        frameAllocations += cost.Frame;
        if (Game.GameState == gsGameOver) {
            Game.GameState = gsPlaying;
        }
    }
    EXPECT_EQ(Game.Dishes.size(), static_cast<std::size_t>(TenMinutes / TimerTicks + 1));
    EXPECT_EQ(Game.Dishes.capacity(), reserved) << "the plate list outgrew its reserve";
    EXPECT_EQ(tickAllocations, 0U);
    EXPECT_EQ(frameAllocations, 0U);
}

// Past its reserve the plate list grows by doubling: a tick allocates only when it outgrows the
// capacity, and the frame's copy of the list follows it as seldom.
TEST_F(Allocation, OnlyWhenThePlateListOutgrowsItsCapacity) {
    Composer.Compose(Game);
    Step({{}, {.Space = true}});
    std::size_t growths = 0;
    std::size_t frameAllocations = 0;
    while (Game.Dishes.size() <= 2 * ReservedDishes) {
        const std::size_t capacity = Game.Dishes.capacity();
        const TStepCost cost = Step({{ieTimer}, {}});
        const bool grew = Game.Dishes.capacity() != capacity;
        ASSERT_EQ(cost.Tick, grew ? 1U : 0U) << Game.Dishes.size() << " plates";
        growths += grew ? 1 : 0;
        frameAllocations += cost.Frame;
        Game.GameState = gsPlaying;
    }
    EXPECT_EQ(growths, 2U);
    EXPECT_LE(frameAllocations, growths);
}

// Game over, the title screen and a new start reuse what the first game had.
TEST_F(Allocation, NoneAcrossTheCycleOfScreens) {
    Composer.Compose(Game);
    Step({{}, {.Space = true}});
    std::size_t allocations = 0;
    for (int game = 0; game < 3; ++game) {
        while (Game.GameState == gsPlaying) {
            const TStepCost cost = Step({{ieTimer}, {}});
            allocations += cost.Tick + cost.Frame;
        }
        for (const TInput& input :
             {TInput{{}, {.Space = true}}, TInput{{ieSpaceUp}, {}}, TInput{{}, {.Space = true}}}) {
            const TStepCost cost = Step(input);
            allocations += cost.Tick + cost.Frame;
        }
        ASSERT_EQ(Game.GameState, gsPlaying);
    }
    EXPECT_EQ(allocations, 0U);
}

} // namespace
} // namespace platterun
