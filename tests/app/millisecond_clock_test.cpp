#include <gtest/gtest.h>

#include "app/loop_pass.hpp"
#include "app/millisecond_clock.hpp"
#include "common/frame_clock.hpp"

namespace platterun {
namespace {

// The loop on the real clock, with ticks that cost nothing and no events: each sleep must end
// where the clock has reached the tick, so that it takes one wake-up, not a sleep and naps.
class TRealClockWindow : public TLoopHost {
  public:
    std::uint32_t Now() override { return Clock.Now(); }
    void HandleEvents() override {}
    bool Closed() const override { return false; }
    std::uint32_t UntilDue(std::uint32_t now) const override { return Frames.UntilDue(now); }
    void TimerTimer(std::uint32_t now) override {
        Timers += Frames.TakeTimer(now) ? 1U : 0U;
        if (Frames.TakeTick(now)) {
            ++Ticks;
            WakeUpsBeforeTick = WakeUps;
        }
    }
    void SleepUntil(std::uint32_t reading) override {
        ++WakeUps;
        Clock.SleepUntil(reading);
        Late = Late || static_cast<std::int32_t>(Clock.Now() - reading) < 0;
    }

    TMillisecondClock Clock;
    TFrameClock Frames{Clock.Now()};
    std::uint32_t Ticks = 0;
    std::uint32_t Timers = 0;
    std::uint32_t WakeUps = 0;
    std::uint32_t WakeUpsBeforeTick = 0;
    bool Late = false;
};

// Half a second: far from the two-second timer.
constexpr std::uint32_t TicksTried = 25;

TEST(MillisecondClock, ALoopOnItWakesOnceATick) {
    TRealClockWindow window;
    while (window.Ticks < TicksTried) {
        LoopPass(window);
    }
    EXPECT_FALSE(window.Late) << "a sleep ended before the clock read its deadline";
    EXPECT_EQ(window.Timers, 0U);
    EXPECT_EQ(window.WakeUpsBeforeTick, window.Ticks);
}

TEST(MillisecondClock, SleepingToAReadingPassedReturnsAtOnce) {
    TMillisecondClock clock;
    clock.SleepUntil(clock.Now() + 2);
    const std::uint32_t after = clock.Now();
    // Nothing to wait for: the reading is behind, even by almost the whole wrap.
    clock.SleepUntil(after);
    clock.SleepUntil(after - 1000);
    EXPECT_LT(clock.Now() - after, 1000U);
}

} // namespace
} // namespace platterun
