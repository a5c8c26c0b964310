#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "common/frame_clock.hpp"
#include "game/random.hpp"

namespace platterun {
namespace {

constexpr std::uint32_t Wrap = std::numeric_limits<std::uint32_t>::max();

TEST(FrameClock, FirstReadingTicksAtOnceAndThenEvery20Ms) {
    TFrameClock clock(100);
    EXPECT_TRUE(clock.TakeTick(100));
    EXPECT_FALSE(clock.TakeTick(119));
    EXPECT_EQ(clock.UntilDue(119), 1U);
    EXPECT_TRUE(clock.TakeTick(120));
    // A late tick is not made up: the next one is 20 ms after the late reading.
    EXPECT_TRUE(clock.TakeTick(175));
    EXPECT_FALSE(clock.TakeTick(194));
    EXPECT_TRUE(clock.TakeTick(195));
    // A reading a little late keeps the beat: the next tick is due at 235, not 20 ms after 218.
    EXPECT_TRUE(clock.TakeTick(218));
    EXPECT_FALSE(clock.TakeTick(234));
    EXPECT_TRUE(clock.TakeTick(235));
}

TEST(FrameClock, ElapsedTimeIsTakenAcrossTheWrap) {
    TFrameClock clock(Wrap - 100);
    ASSERT_TRUE(clock.TakeTick(Wrap - 5)); // 6 ms before the wrap
    EXPECT_FALSE(clock.TakeTick(5));       // 11 ms later, past zero
    EXPECT_EQ(clock.UntilDue(5), 9U);
    EXPECT_TRUE(clock.TakeTick(14));
    // The tick's reading is 14: the next one is due 20 ms after it.
    EXPECT_EQ(clock.UntilDue(14), 20U);
    EXPECT_FALSE(clock.TakeTick(33));
    EXPECT_TRUE(clock.TakeTick(34));
}

TEST(FrameClock, TimerFiresEveryTwoSecondsFromStartUpAndNeverQueues) {
    TFrameClock clock(1000);
    EXPECT_FALSE(clock.TakeTimer(2999));
    EXPECT_TRUE(clock.TakeTimer(3000));
    EXPECT_FALSE(clock.TakeTimer(3000));
    EXPECT_TRUE(clock.TakeTimer(5001)); // late, but keeps its phase
    EXPECT_FALSE(clock.TakeTimer(6999));
    EXPECT_TRUE(clock.TakeTimer(7000));
    // A loop held up for several periods gets one event, then a fresh period.
    EXPECT_TRUE(clock.TakeTimer(15500));
    EXPECT_FALSE(clock.TakeTimer(17499));
    EXPECT_TRUE(clock.TakeTimer(17500));
}

TEST(FrameClock, SleepEndsAtTheSoonerOfTickAndTimer) {
    TFrameClock clock(0);
    ASSERT_TRUE(clock.TakeTick(1990));
    EXPECT_EQ(clock.UntilDue(1990), 10U); // the timer at 2000 comes first
    EXPECT_EQ(clock.UntilDue(2000), 0U);
    ASSERT_TRUE(clock.TakeTimer(2000));
    EXPECT_EQ(clock.UntilDue(2000), 10U);
    EXPECT_EQ(clock.UntilDue(2030), 0U);
}

// A loop that sleeps as the clock says, oversleeping now and then like a real kernel, started
// just before the clock wraps: every tick comes on its 20 ms beat or a little after it, never
// drifting off it, and the timer neither skips nor doubles an event across the wrap.
TEST(FrameClock, SleepingLoopKeepsTheBeatAcrossTheWrap) {
    const std::uint32_t start = Wrap - 30000;
    TFrameClock clock(start);
    TRandomGenerator jitter(3);
    std::uint32_t now = start;
    std::vector<std::uint32_t> ticks;
    std::vector<std::uint32_t> timers;
    constexpr std::uint32_t Duration = 60000;
    while (now - start < Duration) {
        if (clock.TakeTimer(now)) {
            timers.push_back(now);
        }
        if (clock.TakeTick(now)) {
            ticks.push_back(now);
            now += static_cast<std::uint32_t>(jitter.RandomBelow(3)); // the tick's own work
            continue;
        }
        now += clock.UntilDue(now) + (jitter.RandomBelow(10) == 0 ? 1U : 0U);
    }
    // The beat is set by the first tick; the work of a tick and an oversleep make a tick at most
    // 3 ms late, never early.
    ASSERT_EQ(ticks.size(), Duration / TickInterval);
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        const std::uint32_t late =
            ticks[i] - ticks[0] - TickInterval * static_cast<std::uint32_t>(i);
        ASSERT_LE(late, 3U) << "tick " << i;
    }
    // Events at 2 s, 4 s ... 58 s after start-up.
    ASSERT_EQ(timers.size(), Duration / TimerInterval - 1);
    for (std::size_t i = 1; i < timers.size(); ++i) {
        const std::uint32_t interval = timers[i] - timers[i - 1];
        EXPECT_GE(interval, TimerInterval - 3);
        EXPECT_LE(interval, TimerInterval + 3);
    }
}

// Frames at a display's rate, read on the millisecond clock as a page reads it, for 10 s
// from just before the clock wraps: a tick per frame at most, 50 a second at any rate from 50 Hz
// up, and below 50 Hz one a frame.
TEST(FrameClock, FramesOfAnyDisplayRateTickFiftyTimesASecond) {
    struct TCase {
        double Hz;
        std::size_t Ticks;
    };
    const TCase cases[] = {{50, 500},  {59.94, 500}, {60, 500},  {75, 500},
                           {120, 500}, {144, 500},   {240, 500}, {30, 300}};
    for (const TCase& c : cases) {
        const std::uint32_t start = Wrap - 3000;
        TFrameClock clock(start);
        std::size_t ticks = 0;
        std::uint32_t lastTick = 0;
        for (int frame = 0; frame * 1000.0 / c.Hz < 10000; ++frame) {
            const std::uint32_t now = start + static_cast<std::uint32_t>(frame * 1000.0 / c.Hz);
            if (clock.TakeTick(now)) {
                if (ticks > 0) {
                    // Never two ticks closer than the frames themselves.
                    EXPECT_GE(now - lastTick, static_cast<std::uint32_t>(1000.0 / c.Hz) - 1)
                        << c.Hz << " Hz";
                }
                ++ticks;
                lastTick = now;
            }
        }
        EXPECT_GE(ticks, c.Ticks - 1) << c.Hz << " Hz";
        EXPECT_LE(ticks, c.Ticks + 1) << c.Hz << " Hz";
    }
}

TEST(FrameClock, ALateFrameTicksOnceAndMakesNothingUp) {
    TFrameClock clock(0);
    EXPECT_TRUE(clock.TakeTick(1000)); // the first frame, long after the last reading
    EXPECT_FALSE(clock.TakeTick(1017));
    EXPECT_TRUE(clock.TakeTick(1033)); // the deadline at 1020 has passed
    EXPECT_TRUE(clock.TakeTick(1050)); // and the one at 1040
    EXPECT_FALSE(clock.TakeTick(1059));
    // 200 ms without a frame: one tick, and the next deadline 20 ms after that frame.
    EXPECT_TRUE(clock.TakeTick(1260));
    EXPECT_FALSE(clock.TakeTick(1277));
    EXPECT_TRUE(clock.TakeTick(1280));
    EXPECT_FALSE(clock.TakeTick(1299));
    EXPECT_TRUE(clock.TakeTick(1300));
}

} // namespace
} // namespace platterun
