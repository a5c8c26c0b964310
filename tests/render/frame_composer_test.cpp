#include <gtest/gtest.h>

#include "art_fixture.hpp"
#include "damage_check.hpp"
#include "game/input.hpp"
#include "game/rules.hpp"
#include "random_input.hpp"
#include "render/frame_composer.hpp"

namespace platterun {
namespace {

class FrameComposer : public testing::ArtFixture {
  protected:
    TRaster Incremental{FieldSize, FieldSize};
    TCanvas IncrementalCanvas{Incremental, *Face};
    TRaster Full{FieldSize, FieldSize};
    TCanvas FullCanvas{Full, *Face};
    TArt Pieces = Art();
    TFrameComposer Composer{Pieces, IncrementalCanvas};

    // Composes both ways; the damage must cover every pixel that changed since the last frame.
    // Returns the damage.
    std::span<const TRect> ExpectSameFrame(const TGame& game, int step) {
        const TRaster before = Incremental;
        const auto damage = Composer.Compose(game);
        ComposeFrame(game, Pieces, FullCanvas);
        EXPECT_EQ(Incremental, Full) << "step " << step;
        EXPECT_LE(damage.size(), MaxDamageRects) << "step " << step;
        EXPECT_EQ(testing::DamageFault(before, Incremental, damage), "") << "step " << step;
        return damage;
    }
};

bool WholeField(std::span<const TRect> damage) {
    return damage.size() == 1 && damage[0] == TRect{0, 0, FieldSize, FieldSize};
}

// Whole games with real rules: title, play with plates flying in and out, game over and back.
TEST_F(FrameComposer, EveryFrameEqualsTheFullComposition) {
    TGame game;
    TRandomGenerator random(77);
    TRandomGenerator keys(78);
    int games = 0;
    for (int step = 0; step < 3000 && games < 3; ++step) {
        const TGameState before = game.GameState;
        TKeys held = testing::RandomKeys(keys, 3);
        held.Space = game.GameState == gsTitle && step % 7 == 0;
        Tick(game, held, random);
        if (step % 25 == 0) {
            TimerTimer(game);
        }
        if (game.GameState == gsGameOver && step % 11 == 0) {
            FormKeyUp(game, VkSpace);
        }
        games += before == gsGameOver && game.GameState == gsTitle ? 1 : 0;
        ExpectSameFrame(game, step);
        if (HasFailure()) {
            return;
        }
    }
    EXPECT_EQ(games, 3);
}

// A crowd that grows by a plate a tick to 450, played on through every hit: the repaint goes from
// a few tiles to most of the field, where whole frames take over.
TEST_F(FrameComposer, CrowdedFramesEqualTheFullComposition) {
    constexpr int Steps = 450;
    TGame game;
    TRandomGenerator random(1218);
    Advance(game, {{}, {.Space = true}}, random);
    int wholeFrames = 0;
    int partFrames = 0;
    for (int step = 0; step < Steps; ++step) {
        TInput input{{}, {.Left = step % 200 < 50, .Up = step % 300 < 100}};
        input.Timer();
        Advance(game, input, random);
        game.GameState = gsPlaying;
        const auto damage = ExpectSameFrame(game, step);
        if (HasFailure()) {
            return;
        }
        (WholeField(damage) ? wholeFrames : partFrames) += 1;
    }
    EXPECT_GT(wholeFrames, 0);
    EXPECT_GT(partFrames, 0);
}

TEST_F(FrameComposer, UnchangedStateChangesNothing) {
    TGame game;
    game.GameState = gsPlaying;
    game.Dishes = {{100, 100, 40, 40, 1}};
    EXPECT_TRUE(WholeField(Composer.Compose(game)));
    EXPECT_TRUE(Composer.Compose(game).empty());
    // A new speed, a new score: nothing to see until something moves.
    game.Dishes[0].VX += 1;
    game.Score += 1;
    EXPECT_TRUE(Composer.Compose(game).empty());
}

// The waiter stands still; the plate moves a pixel. Only the tiles under the plate, where it was
// and where it is, are repainted, as one rectangle.
TEST_F(FrameComposer, RepaintsOnlyTheTilesUnderAMovedPlate) {
    TGame game;
    game.GameState = gsPlaying;
    game.Dishes = {{100, 100, 40, 40, 1}};
    Composer.Compose(game);
    game.Dishes[0].X += 1;
    const TRect box = Art().Boxes.Dishes[1];
    const auto down = [](std::int32_t v) { return v / TileSize * TileSize; };
    const auto up = [](std::int32_t v) { return (v + TileSize - 1) / TileSize * TileSize; };
    const TRect expected{down(100 + box.Left), down(100 + box.Top), up(101 + box.Right),
                         up(100 + box.Bottom)};
    const auto damage = Composer.Compose(game);
    ASSERT_EQ(damage.size(), 1U);
    EXPECT_EQ(damage[0], expected);
}

// Hand-made runs of frames for what the rules rarely or never do: sprites standing still over
// each other, changing kind in place, swapping places in the list, leaving it, or lying at and
// beyond the field's edges.
struct TFramesCase {
    const char* Name;
    TGameState State;
    std::int32_t PlayerX, PlayerY;
    std::vector<std::vector<TDish>> Frames;
};

void PrintTo(const TFramesCase& c, std::ostream* os) {
    *os << c.Name;
}

// A pile of plates of every kind on one spot.
std::vector<TDish> Pile(std::int32_t x, std::int32_t y) {
    constexpr std::int32_t Plates = 40;
    std::vector<TDish> pile;
    for (std::int32_t i = 0; i < Plates; ++i) {
        pile.push_back({x + i % 3, y + i % 5, 40, 40, i % DishKinds});
    }
    return pile;
}

class FrameComposerRuns : public FrameComposer,
                          public ::testing::WithParamInterface<TFramesCase> {};

TEST_P(FrameComposerRuns, EveryFrameEqualsTheFullComposition) {
    const TFramesCase& c = GetParam();
    TGame game;
    game.GameState = c.State;
    game.PlayerX = c.PlayerX;
    game.PlayerY = c.PlayerY;
    for (std::size_t i = 0; i < c.Frames.size(); ++i) {
        game.Dishes = c.Frames[i];
        ExpectSameFrame(game, static_cast<int>(i));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, FrameComposerRuns,
    ::testing::Values(
        // The waiter straddles a marked and an unmarked tile, under a plate that stands still.
        TFramesCase{
            "StillPlateOverTheWaiter",
            gsPlaying,
            90,
            90,
            {{{100, 92, 1, 1, 0}, {40, 90, 40, 40, 1}}, {{100, 92, 1, 1, 0}, {41, 90, 40, 40, 1}}}},
        TFramesCase{"PlateChangesKindInPlace",
                    gsPlaying,
                    0,
                    0,
                    {{{200, 200, 40, 40, 0}}, {{200, 200, 40, 40, 3}}}},
        TFramesCase{"OverlappingPlatesSwapPlaces",
                    gsPlaying,
                    0,
                    0,
                    {{{200, 200, 1, 1, 0}, {210, 210, 1, 1, 2}},
                     {{210, 210, 1, 1, 2}, {200, 200, 1, 1, 0}}}},
        TFramesCase{"PlatesLeaveTheList",
                    gsPlaying,
                    240,
                    240,
                    {{{100, 100, 1, 1, 0}, {250, 250, 1, 1, 1}, {400, 30, 1, 1, 2}},
                     {{100, 100, 1, 1, 0}},
                     {}}},
        TFramesCase{"PlatesAtAndBeyondTheEdges",
                    gsPlaying,
                    PlayerMax,
                    PlayerMax,
                    {{{-20, -20, 40, 40, 0},
                      {470, 470, 40, 40, 1},
                      {-40, 200, 40, 40, 2},
                      {460, -31, 40, 40, 3}},
                     {{-19, -19, 40, 40, 0},
                      {471, 471, 40, 40, 1},
                      {-33, 200, 40, 40, 2},
                      {461, -32, 40, 40, 3}},
                     {{-18, -18, 40, 40, 0},
                      {480, 479, 40, 40, 1},
                      {-32, 201, 40, 40, 2},
                      {462, -33, 40, 40, 3}}}},
        // Many sprites over a few tiles: the floor goes back tile by tile, not sprite by sprite.
        TFramesCase{"PileMovesTogether", gsPlaying, 0, 0, {Pile(200, 200), Pile(201, 202)}},
        TFramesCase{"GameOverStaysPut",
                    gsGameOver,
                    240,
                    240,
                    {{{240, 240, 40, 40, 0}}, {{240, 240, 40, 40, 0}}}}),
    [](const auto& test) { return test.param.Name; });

} // namespace
} // namespace platterun
