#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/loop_pass.hpp"
#include "common/frame_clock.hpp"

namespace platterun {
namespace {

// A window on a clock of its own, whose ticks take as long as the test says: a slow X link or
// a busy machine. Events come from a script and are handled when the loop asks for them; the
// timer and the ticks are taken from the frame clock as the game's session takes them.
class TFakeWindow : public TLoopHost {
  public:
    struct TEvent {
        std::uint32_t At;
        bool Quit;
    };

    TFakeWindow(std::uint32_t tickCost, std::vector<TEvent> script)
        : TickCost(tickCost), Script(std::move(script)) {}

    std::uint32_t Now() override { return Clock; }
    void HandleEvents() override {
        while (Next < Script.size() && Script[Next].At <= Clock && !Quit) {
            Delays.push_back(Clock - Script[Next].At);
            Quit = Script[Next].Quit;
            ++Next;
        }
    }
    bool Closed() const override { return Quit; }
    std::uint32_t UntilDue(std::uint32_t now) const override { return Frames.UntilDue(now); }
    void TimerTimer(std::uint32_t now) override {
        if (Frames.TakeTimer(now)) {
            Timers.push_back(Clock);
        }
        if (Frames.TakeTick(now)) {
            Ticks.push_back(Clock);
            WakeUpsBefore.push_back(WakeUps);
            WakeUps = 0;
            Clock += TickCost;
        }
    }
    // Counts the wake-ups since the last tick; a reading already reached costs none.
    void SleepUntil(std::uint32_t reading) override {
        const auto ahead = static_cast<std::int32_t>(reading - Clock);
        if (ahead > 0) {
            Clock = reading;
            ++WakeUps;
        }
    }

    std::uint32_t Clock = 0;
    TFrameClock Frames{0};
    std::uint32_t TickCost;
    std::vector<TEvent> Script;
    std::size_t Next = 0;
    bool Quit = false;
    std::vector<std::uint32_t> Delays;
    std::vector<std::uint32_t> Ticks;
    std::vector<std::uint32_t> Timers;
    std::uint32_t WakeUps = 0;
    std::vector<std::uint32_t> WakeUpsBefore;
};

class LoopPassTest : public testing::TestWithParam<std::uint32_t> {};

constexpr std::uint32_t QuitAt = 4500;
constexpr std::uint32_t KeyEvery = 37;
// Far past the quit: a loop that never hears it stops here.
constexpr std::uint32_t GiveUpAt = 60000;

// However long a tick takes, every event is heard within one tick or one sleep, the timer
// keeps its two seconds, ticks come no closer than 20 ms and missed ones are not made up.
TEST_P(LoopPassTest, EventsTimerAndTicksKeepGoingWhateverATickCosts) {
    const std::uint32_t tickCost = GetParam();
    std::vector<TFakeWindow::TEvent> script;
    for (std::uint32_t at = 10; at < QuitAt; at += KeyEvery) {
        script.push_back({at, false});
    }
    script.push_back({QuitAt, true});
    TFakeWindow window(tickCost, script);
    while (!window.Closed() && window.Clock < GiveUpAt) {
        LoopPass(window);
    }

    ASSERT_TRUE(window.Closed()) << "the quit at " << QuitAt << " ms was never heard";
    const std::uint32_t longest = std::max(tickCost, TickInterval);
    ASSERT_EQ(window.Delays.size(), script.size());
    EXPECT_LE(*std::max_element(window.Delays.begin(), window.Delays.end()), longest);

    ASSERT_GT(window.Ticks.size(), 2U);
    for (std::size_t i = 1; i < window.Ticks.size(); ++i) {
        const std::uint32_t interval = window.Ticks[i] - window.Ticks[i - 1];
        EXPECT_GE(interval, TickInterval) << "tick " << i;
        EXPECT_LE(interval, longest) << "tick " << i;
    }

    // One wake-up between ticks, and one more only where the timer fell between them; a tick
    // that took 20 ms or more left none to wait.
    for (std::size_t i = 1; i < window.Ticks.size(); ++i) {
        const bool timerBetween =
            std::any_of(window.Timers.begin(), window.Timers.end(), [&](std::uint32_t at) {
                return at > window.Ticks[i - 1] && at < window.Ticks[i];
            });
        const std::uint32_t wakeUps = tickCost >= TickInterval ? 0U : timerBetween ? 2U : 1U;
        EXPECT_EQ(window.WakeUpsBefore[i], wakeUps) << "tick " << i;
    }

    ASSERT_EQ(window.Timers.size(), QuitAt / TimerInterval);
    for (std::size_t i = 0; i < window.Timers.size(); ++i) {
        const std::uint32_t due = TimerInterval * static_cast<std::uint32_t>(i + 1);
        EXPECT_GE(window.Timers[i], due);
        EXPECT_LE(window.Timers[i], due + longest);
    }
}

INSTANTIATE_TEST_SUITE_P(TickCosts, LoopPassTest, testing::Values(0U, 1U, 19U, 20U, 25U, 45U));

// Nothing runs once the window is closed: no timer, no tick, no sleep.
TEST(LoopPass, AClosedWindowGetsNothingMore) {
    TFakeWindow window(0, {{0, true}});
    window.Clock = 3000;
    LoopPass(window);
    EXPECT_TRUE(window.Closed());
    EXPECT_TRUE(window.Ticks.empty());
    EXPECT_TRUE(window.Timers.empty());
    EXPECT_EQ(window.Clock, 3000U);
}

} // namespace
} // namespace platterun
