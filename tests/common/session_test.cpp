// The session's steps against the rules played by hand: what reaches a tick and in what order,
// when a step ticks, what it reports, and when the levers are pulled.
#include <gtest/gtest.h>

#include <vector>

#include "common/session.hpp"
#include "render/art_set.hpp"

namespace platterun {
namespace {

struct TPull {
    TGameState State;
    bool Started;
};

// Notes every pull, and what the game was then.
class TNotingLevers final : public TSessionLevers {
  public:
    void Ticked(TGame& game, TRandomSource&, bool started) override {
        Pulls.push_back({game.GameState, started});
    }
    std::vector<TPull> Pulls;
};

class SessionTest : public testing::Test {
  protected:
    static constexpr std::uint64_t Seed = 5;
    static constexpr std::uint32_t StartUp = 1000;

    TArtSet Art;
    TRaster Frame{FieldSize, FieldSize};
    TCanvas Canvas{Frame, Art.Face};
    TSession Session{Seed, StartUp, Art.Art, Canvas};
};

TEST_F(SessionTest, AStepTicksOnlyWhenDueAndReportsWhatChanged) {
    TGame game;
    TRandomGenerator random(Seed);
    TNotingLevers levers;
    Session.UseLevers(&levers);

    const TStep first = Session.Step(StartUp, {});
    ASSERT_TRUE(first.Ticked);
    EXPECT_FALSE(first.Started);
    EXPECT_FALSE(first.CaptionChanged); // the title's caption, as it started
    EXPECT_FALSE(first.Damage.empty()); // the first frame is drawn whole
    Advance(game, {}, random);

    const TStep early = Session.Step(StartUp + TickInterval - 1, {.Space = true});
    EXPECT_FALSE(early.Ticked);
    EXPECT_TRUE(early.Damage.empty());
    EXPECT_EQ(Session.Ticks(), 1U);
    EXPECT_EQ(Session.Game(), game);

    const TStep start = Session.Step(StartUp + TickInterval, {.Space = true});
    ASSERT_TRUE(start.Ticked);
    EXPECT_TRUE(start.Started);
    // The tick that starts a game is the title screen's last: its caption is the title's.
    EXPECT_FALSE(start.CaptionChanged);
    Advance(game, {{}, {.Space = true}}, random);
    EXPECT_EQ(Session.Game(), game);

    const TStep playing = Session.Step(StartUp + 2 * TickInterval, {});
    ASSERT_TRUE(playing.Ticked);
    EXPECT_FALSE(playing.Started);
    Advance(game, {}, random);
    EXPECT_EQ(Session.Game(), game);
    EXPECT_TRUE(playing.CaptionChanged);
    EXPECT_EQ(Session.Caption(), TCaption::Playing(game.Score));

    ASSERT_EQ(levers.Pulls.size(), 3U);
    EXPECT_FALSE(levers.Pulls[0].Started);
    EXPECT_TRUE(levers.Pulls[1].Started);
    EXPECT_EQ(levers.Pulls[1].State, gsPlaying);
    EXPECT_FALSE(levers.Pulls[2].Started);
}

// Releases wait for the next tick; the timer that falls due at the same step comes after them.
TEST_F(SessionTest, ReleasesAndTheTimerReachTheTickInTheirOrder) {
    ASSERT_TRUE(Session.Step(StartUp, {}).Ticked);
    Session.KeyUp(VkSpace);
    Session.KeyUp('A'); // not a key the rules heed
    EXPECT_FALSE(Session.Step(StartUp + 1, {}).Ticked);
    Session.KeyUp(VkSpace);
    ASSERT_TRUE(Session.Step(StartUp + TimerInterval, {.Left = true}).Ticked);
    const TInput expected{{ieSpaceUp, ieSpaceUp, ieTimer}, {.Left = true}};
    EXPECT_EQ(Session.LastInput(), expected);
    // Taken once: the next tick has none of them.
    ASSERT_TRUE(Session.Step(StartUp + TimerInterval + TickInterval, {}).Ticked);
    EXPECT_EQ(Session.LastInput(), TInput{});
}

// A paint request composes the game as it stands: nothing again once it is on the frame, all of
// it once the frame is forgotten.
TEST_F(SessionTest, ComposingWithoutATickRepaintsOnlyWhatTheFrameLacks) {
    ASSERT_TRUE(Session.Step(StartUp, {}).Ticked);
    EXPECT_TRUE(Session.Compose().empty());
    Session.Forget();
    const std::span<const TRect> whole = Session.Compose();
    ASSERT_EQ(whole.size(), 1U);
    EXPECT_EQ(whole[0], FieldRect);
}

} // namespace
} // namespace platterun
