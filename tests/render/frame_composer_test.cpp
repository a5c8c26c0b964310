#include <gtest/gtest.h>

#include "art_fixture.hpp"
#include "game/rules.hpp"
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
    void ExpectSameFrame(const TGame& game, int step) {
        const TRaster before = Incremental;
        const auto damage = Composer.Compose(game);
        ComposeFrame(game, Pieces, FullCanvas);
        ASSERT_EQ(Incremental, Full) << "step " << step;
        for (std::int32_t y = 0; y < FieldSize; ++y) {
            for (std::int32_t x = 0; x < FieldSize; ++x) {
                if (before.At(x, y) == Incremental.At(x, y)) {
                    continue;
                }
                const bool covered = std::any_of(damage.begin(), damage.end(), [&](const TRect& r) {
                    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
                });
                ASSERT_TRUE(covered) << "step " << step << " at " << x << ", " << y;
            }
        }
    }
};

// Whole games with real rules: title, play with plates flying in and out, game over and back.
TEST_F(FrameComposer, EveryFrameEqualsTheFullComposition) {
    TGame game;
    TRandomGenerator random(77);
    TRandomGenerator keys(78);
    int games = 0;
    for (int step = 0; step < 3000 && games < 3; ++step) {
        const TGameState before = game.GameState;
        const TKeys held{game.GameState == gsTitle && step % 7 == 0, keys.RandomBelow(3) == 0,
                         keys.RandomBelow(3) == 0, keys.RandomBelow(3) == 0,
                         keys.RandomBelow(3) == 0};
        Tick(game, held, random);
        if (step % 25 == 0) {
            TimerTimer(game);
        }
        if (game.GameState == gsGameOver && step % 11 == 0) {
            FormKeyUp(game, VkSpace);
        }
        games += before == gsGameOver && game.GameState == gsTitle ? 1 : 0;
        ExpectSameFrame(game, step);
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_EQ(games, 3);
}

TEST_F(FrameComposer, UnchangedStateChangesNothing) {
    TGame game;
    game.GameState = gsPlaying;
    game.Dishes = {{100, 100, 40, 40, 1}};
    EXPECT_FALSE(Composer.Compose(game).empty());
    EXPECT_TRUE(Composer.Compose(game).empty());
    game.Dishes[0].X += 1;
    const auto damage = Composer.Compose(game);
    // The plate's old and new places and the waiter, nothing more.
    EXPECT_EQ(damage.size(), 4U);
}

} // namespace
} // namespace platterun
