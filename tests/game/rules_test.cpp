/*
 * Drives the game rules through their public calls and compares the resulting TGame with values
 * worked out by hand. A test builds a state, picks a random source that returns zeros or a fixed
 * script, calls Tick with the held keys, then reads back positions, speeds, score and caption.
 * TimerTimer and FormKeyUp stand for the events between ticks: the first leaves a request that a
 * later playing Tick uses up, the second brings a finished game back to the title. The state runs
 * from title to playing on a Tick with Space held, and from playing to game over on a hit.
 */
#include <gtest/gtest.h>

#include "game/constants.hpp"
#include "game/rules.hpp"
#include "scripted_random.hpp"

namespace platterun {
namespace {

using testing::TScriptedRandom;
using testing::TZeroRandom;

constexpr TKeys NoKeys{};
constexpr TKeys SpaceKey{.Space = true};

// A game in play with the player in the middle and the given plates; nothing else is set.
TGame Playing(std::vector<TDish> dishes, std::int32_t x = PlayerStart,
              std::int32_t y = PlayerStart) {
    TGame game;
    // A new TGame is on the title screen, where Tick waits for Space and leaves the plates alone,
    // so the state must be set for the movement rules to run.
    game.GameState = gsPlaying;
    game.Dishes = std::move(dishes);
    game.PlayerX = x;
    game.PlayerY = y;
    return game;
}

// A plate far from the middle that stands still this tick (speed 1 or 2 moves 0 pixels).
constexpr TDish Parked{-100, -100, 1, 1, 0};

// One start position, the keys held for a single tick, and where the player must then stand. Name
// becomes part of the test's name, so it must be unique in its list and hold no spaces or
// punctuation.
struct MoveCase {
    const char* Name;
    TKeys Keys;
    std::int32_t X, Y;
    std::int32_t ExpectedX, ExpectedY;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. Without it a failure would list the raw bytes of the case.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.Name;
}

class PlayerMovement : public ::testing::TestWithParam<MoveCase> {};

TEST_P(PlayerMovement, StepsThreePixelsAndStaysOnTheFloor) {
    const MoveCase& c = GetParam();
    // The parked plate is too far off to hit any start position in the list, so the game stays in
    // play and the keys alone decide the result.
    TGame game = Playing({Parked}, c.X, c.Y);
    TZeroRandom random;
    Tick(game, c.Keys, random);
    EXPECT_EQ(game.PlayerX, c.ExpectedX);
    EXPECT_EQ(game.PlayerY, c.ExpectedY);
}

// The clamp cases start less than one step from an edge, so the full step would overshoot: 1 - 3 =
// -2 becomes 0, and 447 + 3 = 450 becomes 448. Opposite arrows add up to no movement, whichever
// pair is held.
INSTANTIATE_TEST_SUITE_P(
    Keys, PlayerMovement,
    ::testing::Values(
        MoveCase{"None", {}, 100, 100, 100, 100},
        MoveCase{"Left", {.Left = true}, 100, 100, 97, 100},
        MoveCase{"Right", {.Right = true}, 100, 100, 103, 100},
        MoveCase{"Up", {.Up = true}, 100, 100, 100, 97},
        MoveCase{"Down", {.Down = true}, 100, 100, 100, 103},
        MoveCase{"Diagonal", {.Right = true, .Up = true}, 100, 100, 103, 97},
        MoveCase{"LeftAndRightCancel", {.Left = true, .Right = true}, 100, 100, 100, 100},
        MoveCase{"AllFourCancel", {false, true, true, true, true}, 100, 100, 100, 100},
        MoveCase{"LeftClampsAtZero", {.Left = true}, 1, 100, 0, 100},
        MoveCase{"UpClampsAtZero", {.Up = true}, 100, 2, 100, 0},
        MoveCase{"RightClampsAtEdge", {.Right = true}, 447, 100, 448, 100},
        MoveCase{"DownClampsAtEdge", {.Down = true}, 100, 446, 100, 448},
        MoveCase{"StaysInCorner", {.Left = true, .Up = true}, 0, 0, 0, 0},
        MoveCase{"SpaceDoesNotMove", {.Space = true}, 100, 100, 100, 100}),
    [](const auto& test) { return test.param.Name; });

struct ExitCase {
    const char* Name;
    // The plate as it stands before the tick. The exit rule looks at this position, not at the one
    // the plate would move to.
    TDish Before;
    bool Gone;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.Name;
}

class PlateLeaving : public ::testing::TestWithParam<ExitCase> {};

TEST_P(PlateLeaving, CountsOnlyWhenOutOnBothAxesInItsDirection) {
    const ExitCase& c = GetParam();
    TGame game = Playing({c.Before}, 0, 0);
    // The player sits in a corner the test plates never reach.
    if (c.Before.X < FieldSize / 2 && c.Before.Y < FieldSize / 2) {
        game.PlayerX = PlayerMax;
        game.PlayerY = PlayerMax;
    }
    // Seven draws make one plate: side, depth and speed for X, the same three for Y, then the
    // kind. Side 1 with depth 0 and speed 0 gives 480 and -1 on both axes. A second spawn in the
    // tick would run out of draws and throw.
    TScriptedRandom random({1, 0, 0, 1, 0, 0, 2});
    Tick(game, NoKeys, random);
    EXPECT_EQ(game.Score, c.Gone ? 1 : 0);
    // A plate that stays must not touch the random source at all, so the count also catches a
    // spawn that leaves the score alone.
    EXPECT_EQ(random.Used(), c.Gone ? 7U : 0U);
    if (c.Gone) {
        // Re-spawned at (480, 480) with speed -1, then sped up to -2 in the same tick.
        EXPECT_EQ(game.Dishes[0], (TDish{480, 480, -2, -2, 2}));
    }
}

// The limits are strict: above 480 or below -32, on the side the speed points to, and on both axes
// at once. So (480, 481) flying right and down stays because X is exactly at the limit, while
// (481, 481) goes. A plate at (-100, -100) flying right and down is still on its way in and stays.
INSTANTIATE_TEST_SUITE_P(
    Positions, PlateLeaving,
    ::testing::Values(ExitCase{"RightAtEdgeStays", {480, 481, 40, 40, 0}, false},
                      ExitCase{"RightPastEdgeGoes", {481, 481, 40, 40, 0}, true},
                      ExitCase{"LeftStillShowingStays", {-1, -1, -40, -40, 0}, false},
                      ExitCase{"LeftAtMinus32Stays", {-32, -33, -40, -40, 0}, false},
                      ExitCase{"LeftWhollyOutGoes", {-33, -33, -40, -40, 0}, true},
                      ExitCase{"TopAtMinus32Stays", {-33, -32, -40, -40, 0}, false},
                      ExitCase{"DownLeftGoes", {-33, 481, -40, 40, 0}, true},
                      ExitCase{"UpRightGoes", {481, -33, 40, -40, 0}, true},
                      ExitCase{"OutHorizontallyOnlyStays", {-40, 100, -40, 40, 0}, false},
                      ExitCase{"OutVerticallyOnlyStays", {100, 500, 40, 40, 0}, false},
                      ExitCase{"OutButHeadingInStays", {-100, -100, 40, 40, 0}, false},
                      ExitCase{"FarSideHeadingInStays", {600, 600, -40, -40, 0}, false}),
    [](const auto& test) { return test.param.Name; });

// The plate passes the left limit long before the bottom one. Its speed grows from 41 to 63 over
// the first 23 ticks, one pixel a tick, which brings it to (-33, 123). It must then keep flying
// unseen until Y is past the limit as well.
TEST(PlateLeaving, FliesOnUntilOutOnTheSecondAxisToo) {
    TGame game = Playing({{-10, 100, -40, 40, 0}}, 0, 0);
    TScriptedRandom random({1, 0, 0, 1, 0, 0, 0});
    int ticks = 0;
    // The tick cap ends the loop with a failed score check if the plate is never counted, instead
    // of hanging the test run.
    while (game.Score == 0 && ticks < 1000) {
        // Copied by value, because Tick overwrites the plate in place and the exit checks below
        // need the position it had before.
        const TDish before = game.Dishes[0];
        Tick(game, NoKeys, random);
        ++ticks;
        if (game.Score == 1) {
            EXPECT_LT(before.X, NearExitLimit);
            EXPECT_GT(before.Y, FarExitLimit);
        } else {
            EXPECT_FALSE(before.X < NearExitLimit && before.Y > FarExitLimit);
        }
    }
    EXPECT_EQ(game.Score, 1);
    EXPECT_EQ(game.GameState, gsPlaying);
}

struct SpeedCase {
    const char* Name;
    std::int32_t VX, VY;
    std::int32_t ExpectedVX, ExpectedVY;
    // Whole pixels moved in the tick, worked out from the speed after it has grown.
    std::int32_t StepX, StepY;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.Name;
}

class SpeedUp : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedUp, GrowsMagnitudeAndTruncatesTheStepTowardsZero) {
    const SpeedCase& c = GetParam();
    TGame game = Playing({{100, 100, c.VX, c.VY, 0}}, 0, 0);
    TZeroRandom random;
    Tick(game, NoKeys, random);
    const TDish& dish = game.Dishes[0];
    EXPECT_EQ(dish.VX, c.ExpectedVX);
    EXPECT_EQ(dish.VY, c.ExpectedVY);
    EXPECT_EQ(dish.X, 100 + c.StepX);
    EXPECT_EQ(dish.Y, 100 + c.StepY);
}

// The speed grows by one away from zero first, then the step is the speed divided by 32 with the
// fraction dropped. From 30 it becomes 31 and moves 0; from 31 it becomes 32 and moves 1. Rounding
// down instead would move -31 by -1, which the negative halves of these cases would catch.
INSTANTIATE_TEST_SUITE_P(Speeds, SpeedUp,
                         ::testing::Values(SpeedCase{"SlowStandsStill", 1, -1, 2, -2, 0, 0},
                                           SpeedCase{"JustBelowOnePixel", 30, -30, 31, -31, 0, 0},
                                           SpeedCase{"ReachesOnePixel", 31, -31, 32, -32, 1, -1},
                                           SpeedCase{"Fast", 100, -100, 101, -101, 3, -3},
                                           SpeedCase{"MixedSigns", -63, 63, -64, 64, -2, 2}),
                         [](const auto& test) { return test.param.Name; });

TEST(RectsOverlap, SharesAPixelOrNot) {
    struct Case {
        TRect A, B;
        bool Overlap;
    };
    // Right and Bottom lie just outside a rectangle, so {9, 9, 10, 10} is the single pixel (9, 9).
    // The empty and inverted rectangles lie within the other's range, where comparing edges alone
    // would report an overlap; they must be ruled out because they hold no pixels.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true},    {{0, 0, 10, 10}, {9, 9, 10, 10}, true},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false}, // touching on the right edge
        {{0, 0, 10, 10}, {0, 10, 10, 20}, false}, // touching on the bottom edge
        {{0, 0, 10, 10}, {-10, -10, 0, 0}, false}, {{0, 0, 10, 10}, {2, 2, 2, 8}, false}, // empty
        {{0, 0, 10, 10}, {2, 2, 1, 8}, false}, // inverted
        {{-5, -5, 5, 5}, {-1, -1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        // Checked in both orders, since the answer must not depend on which rectangle comes first.
        EXPECT_EQ(RectsOverlap(c.A, c.B), c.Overlap);
        EXPECT_EQ(RectsOverlap(c.B, c.A), c.Overlap);
    }
}

TEST(HitBoxes, HitExactlyInsideTheOffsetWindow) {
    // A plate hits when -24 <= PlayerX - X <= 24 and -24 <= PlayerY - Y <= 22.
    constexpr std::int32_t P = 200;
    for (std::int32_t dx = -30; dx <= 30; ++dx) {
        for (std::int32_t dy = -30; dy <= 30; ++dy) {
            // A new game for each offset, because one hit ends the game and would spoil the
            // offsets after it. Speed 1 grows to 2 and moves nothing, so the plate is tested
            // exactly where it was put.
            TGame game = Playing({{P - dx, P - dy, 1, 1, 0}}, P, P);
            TZeroRandom random;
            Tick(game, NoKeys, random);
            const bool expected = dx >= -24 && dx <= 24 && dy >= -24 && dy <= 22;
            ASSERT_EQ(game.GameState == gsGameOver, expected) << "dx " << dx << " dy " << dy;
        }
    }
}

// The request is a flag rather than a count: a second timer event before the next tick leaves it
// at 1.
TEST(Timer, AsksForOnePlateOnlyWhilePlaying) {
    TGame game;
    TimerTimer(game);
    EXPECT_EQ(game.AddDishRequested, 0);
    game.GameState = gsGameOver;
    TimerTimer(game);
    EXPECT_EQ(game.AddDishRequested, 0);
    game = Playing({Parked});
    TimerTimer(game);
    TimerTimer(game);
    EXPECT_EQ(game.AddDishRequested, 1);
}

TEST(Timer, TwoRequestsBeforeATickAddOnePlateThatFliesInThatTick) {
    TGame game = Playing({Parked});
    TimerTimer(game);
    TimerTimer(game);
    // Enough draws for a single plate, so adding one for each timer event would throw. The new
    // plate starts at speed 1 and is already at 2 after this tick, which shows that it joins the
    // list before the plates are moved.
    TScriptedRandom random({0, 0, 0, 0, 0, 0, 3});
    Tick(game, NoKeys, random);
    ASSERT_EQ(game.Dishes.size(), 2U);
    EXPECT_EQ(game.AddDishRequested, 0);
    EXPECT_EQ(game.Dishes[1], (TDish{-32, -32, 2, 2, 3}));
    Tick(game, NoKeys, random);
    EXPECT_EQ(game.Dishes.size(), 2U);
}

// The one plate left at the end is the one the start itself places.
TEST(Timer, RequestLeftOverFromTitleScreenIsNotUsed) {
    TGame game;
    TimerTimer(game);
    TZeroRandom random;
    Tick(game, SpaceKey, random);
    Tick(game, NoKeys, random);
    EXPECT_EQ(game.Dishes.size(), 1U);
}

// The hit must not cut the pass over the plates short: the second and third still leave, score a
// point each and are placed anew.
TEST(Scoring, EveryPlateOfTheHitTickScoresAndTheCaptionShowsIt) {
    // The first plate hits the player; the two after it leave in the same tick.
    TGame game = Playing({{224, 224, 1, 1, 0}, {-40, -40, -40, -40, 1}, {500, 500, 40, 40, 2}});
    TZeroRandom random;
    const auto caption = Tick(game, NoKeys, random);
    EXPECT_EQ(game.GameState, gsGameOver);
    EXPECT_EQ(game.Score, 2);
    ASSERT_TRUE(caption.has_value());
    EXPECT_EQ(caption->View(), "Platterun:2");
    EXPECT_EQ(game.Dishes[1], (TDish{-32, -32, 2, 2, 0}));
}

TEST(Scoring, CaptionIsCurrentAfterEachPlayingTick) {
    TGame game = Playing({{-40, -40, -40, -40, 1}, {500, 500, 40, 40, 2}, Parked});
    game.Score = 41;
    TZeroRandom random;
    const auto caption = Tick(game, NoKeys, random);
    EXPECT_EQ(game.Score, 43);
    ASSERT_TRUE(caption.has_value());
    EXPECT_EQ(caption->View(), "Platterun:43");
}

// The longest caption is 20 characters: ten for the name and colon, ten for the largest 32-bit
// score.
TEST(Caption, HoldsAnyScoreWithoutTruncation) {
    EXPECT_EQ(TCaption::Title().View(), "Platterun");
    EXPECT_EQ(TCaption::Playing(0).View(), "Platterun:0");
    EXPECT_EQ(TCaption::Playing(2147483647).View(), "Platterun:2147483647");
}

class GameCycle : public ::testing::Test {
  protected:
    TGame Game;
    TZeroRandom Random;
};

// Starting depends on Space being held when a tick samples the keys; releasing it between ticks
// does not start a game.
TEST_F(GameCycle, TitleWaitsForSpaceDownAtATick) {
    const auto caption = Tick(Game, NoKeys, Random);
    EXPECT_EQ(Game.GameState, gsTitle);
    ASSERT_TRUE(caption.has_value());
    EXPECT_EQ(caption->View(), "Platterun");
    FormKeyUp(Game, VkSpace);
    EXPECT_EQ(Game.GameState, gsTitle);
}

TEST_F(GameCycle, StartTickPlacesOnePlateAndMovesNothing) {
    // Space, left and up are held. The start tick uses Space alone, so the player stays at the
    // start position and the new plate keeps speed 1. The caption changes to the score one tick
    // later.
    const auto caption = Tick(Game, {true, true, false, true, false}, Random);
    EXPECT_EQ(Game.GameState, gsPlaying);
    EXPECT_EQ(Game.Score, 0);
    EXPECT_EQ(Game.PlayerX, PlayerStart);
    EXPECT_EQ(Game.PlayerY, PlayerStart);
    ASSERT_EQ(Game.Dishes.size(), 1U);
    EXPECT_EQ(Game.Dishes[0], (TDish{-32, -32, 1, 1, 0}));
    ASSERT_TRUE(caption.has_value());
    EXPECT_EQ(caption->View(), "Platterun");

    const auto next = Tick(Game, NoKeys, Random);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->View(), "Platterun:0");
    EXPECT_EQ(Game.Dishes[0].VX, 2);
}

TEST_F(GameCycle, GameOverFreezesUntilSpaceIsReleased) {
    Game = Playing({{224, 224, 1, 1, 0}});
    Tick(Game, NoKeys, Random);
    ASSERT_EQ(Game.GameState, gsGameOver);
    // A full copy, so that the comparison below covers every compared field of the state and not
    // just the visible ones.
    const TGame frozen = Game;

    // No caption comes back here, which tells the caller to leave the current one as it is.
    EXPECT_FALSE(Tick(Game, {true, true, true, true, true}, Random).has_value());
    TimerTimer(Game);
    EXPECT_EQ(Game, frozen);

    for (const int key : {0, 13, 37, 38, 39, 40}) {
        FormKeyUp(Game, static_cast<std::uint16_t>(key));
    }
    EXPECT_EQ(Game.GameState, gsGameOver);
    FormKeyUp(Game, VkSpace);
    EXPECT_EQ(Game.GameState, gsTitle);
    // The last game's scene stays in memory until the next start.
    EXPECT_EQ(Game.Dishes, frozen.Dishes);
}

TEST_F(GameCycle, ReleasingSpaceDuringPlayDoesNothing) {
    Game = Playing({Parked});
    FormKeyUp(Game, VkSpace);
    EXPECT_EQ(Game.GameState, gsPlaying);
}

TEST_F(GameCycle, NewGameAfterLongOneStartsFresh) {
    // 500 plates, an odd position and a high score make anything carried over into the new game
    // show up.
    Game = Playing(std::vector<TDish>(500, Parked), 10, 20);
    Game.Score = 1234;
    Game.GameState = gsTitle;
    Tick(Game, SpaceKey, Random);
    EXPECT_EQ(Game.Dishes, (std::vector<TDish>{{-32, -32, 1, 1, 0}}));
    EXPECT_EQ(Game.Score, 0);
    EXPECT_EQ(Game.PlayerX, PlayerStart);
    EXPECT_EQ(Game.PlayerY, PlayerStart);
}

} // namespace
} // namespace platterun
