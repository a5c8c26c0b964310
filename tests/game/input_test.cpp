#include <gtest/gtest.h>

#include "game/constants.hpp"
#include "game/input.hpp"
#include "random_input.hpp"
#include "scripted_random.hpp"

namespace platterun {
namespace {

using testing::TZeroRandom;

// A plate far from the middle that stands still this tick.
constexpr TDish Parked{-100, -100, 1, 1, 0};
// A plate on the waiter's start position: the tick it flies in ends the game.
constexpr TDish OnTheWaiter{PlayerStart, PlayerStart, 1, 1, 0};

TGame InState(TGameState state) {
    TGame game;
    game.GameState = state;
    game.Dishes = {Parked};
    game.PlayerX = PlayerStart;
    game.PlayerY = PlayerStart;
    return game;
}

struct OrderCase {
    const char* Name;
    TGameState Before;
    std::vector<TInputEvent> Events;
    bool SpaceHeld;
    TGameState After;
    std::size_t Plates;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.Name;
}

class EventsBeforeTheTick : public ::testing::TestWithParam<OrderCase> {};

// The events of a record act as they would have when they arrived, before the tick that
// follows them.
TEST_P(EventsBeforeTheTick, ActInTheirOrderThenTheTickRuns) {
    const OrderCase& c = GetParam();
    TGame game = InState(c.Before);
    TZeroRandom random;
    Advance(game, {c.Events, {.Space = c.SpaceHeld}}, random);
    EXPECT_EQ(game.GameState, c.After);
    EXPECT_EQ(game.Dishes.size(), c.Plates);
    EXPECT_EQ(game.AddDishRequested, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Records, EventsBeforeTheTick,
    ::testing::Values(
        OrderCase{"ReleaseOnGameOverGoesToTitle", gsGameOver, {ieSpaceUp}, false, gsTitle, 1},
        OrderCase{"ReleaseThenPressStartsAGame", gsGameOver, {ieSpaceUp}, true, gsPlaying, 1},
        OrderCase{"SpaceHeldOnGameOverStays", gsGameOver, {}, true, gsGameOver, 1},
        OrderCase{"TimerOnGameOverIsIgnored", gsGameOver, {ieTimer, ieSpaceUp}, false, gsTitle, 1},
        OrderCase{
            "TimerAfterReleaseIsIgnored", gsGameOver, {ieSpaceUp, ieTimer}, true, gsPlaying, 1},
        OrderCase{"TimerOnTheStartTickIsIgnored", gsTitle, {ieTimer}, true, gsPlaying, 1},
        OrderCase{"TimerWhilePlayingAddsAPlate", gsPlaying, {ieTimer}, false, gsPlaying, 2},
        OrderCase{"TwoTimersAddOnePlate", gsPlaying, {ieTimer, ieTimer}, false, gsPlaying, 2},
        OrderCase{
            "ReleaseWhilePlayingDoesNothing", gsPlaying, {ieSpaceUp, ieTimer}, true, gsPlaying, 2},
        OrderCase{"ReleaseOnTitleDoesNothing", gsTitle, {ieSpaceUp}, false, gsTitle, 1}),
    [](const auto& test) { return test.param.Name; });

TEST(InputRecord, KeepsOnlyReleasesOfSpaceAndEveryTimerInOrder) {
    TInput input;
    for (const int key : {0, 13, 37, 38, 39, 40}) {
        input.KeyUp(static_cast<std::uint16_t>(key));
    }
    EXPECT_TRUE(input.Empty());
    input.Timer();
    input.KeyUp(VkSpace);
    input.Timer();
    EXPECT_EQ(input.Events, (std::vector<TInputEvent>{ieTimer, ieSpaceUp, ieTimer}));
    EXPECT_FALSE(input.Empty());
    EXPECT_FALSE((TInput{{}, {.Down = true}}.Empty()));
}

TEST(InputRecord, CaptionIsTheTicksOwn) {
    TGame game = InState(gsPlaying);
    game.Dishes = {OnTheWaiter};
    TZeroRandom random;
    ASSERT_EQ(Advance(game, {{ieTimer}, {}}, random)->View(), "Platterun:0");
    ASSERT_EQ(game.GameState, gsGameOver);
    EXPECT_FALSE(Advance(game, {{ieTimer}, {.Space = true}}, random).has_value());
    EXPECT_EQ(Advance(game, {{ieSpaceUp}, {}}, random)->View(), "Platterun");
}

// The record hands each event to the rules with the next tick, not the moment it arrives. Over a
// long run of random play both ways give the same game at every tick, so nothing a frame or the
// caption shows after a tick can differ.
TEST(InputRecord, SameGameAsEventsAppliedOnArrival) {
    constexpr int Ticks = 60000;
    TGame onArrival;
    TGame recorded;
    TRandomGenerator randomOnArrival(77);
    TRandomGenerator randomRecorded(77);
    TRandomGenerator inputs(78);
    TInput input;
    int starts = 0;
    for (int tick = 0; tick < Ticks; ++tick) {
        for (const TInputEvent event : testing::RandomEvents(inputs, 8)) {
            if (event == ieTimer) {
                TimerTimer(onArrival);
                input.Timer();
            } else {
                FormKeyUp(onArrival, VkSpace);
                input.KeyUp(VkSpace);
            }
        }
        input.Keys = testing::RandomKeys(inputs, 8, 6);
        const TGameState before = recorded.GameState;
        const auto captionOnArrival = Tick(onArrival, input.Keys, randomOnArrival);
        const auto captionRecorded = Advance(recorded, input, randomRecorded);
        input.Events.clear();
        ASSERT_EQ(recorded, onArrival) << "tick " << tick;
        ASSERT_EQ(captionRecorded, captionOnArrival) << "tick " << tick;
        starts += before != gsPlaying && recorded.GameState == gsPlaying ? 1 : 0;
    }
    EXPECT_EQ(randomRecorded, randomOnArrival);
    // The run must go round the cycle many times, not idle on one screen.
    EXPECT_GT(starts, 20);
}

} // namespace
} // namespace platterun
