#include <gtest/gtest.h>

#include "app/event_pump.hpp"
#include "common/frame_clock.hpp"

namespace platterun {
namespace {

// The loop as it runs: a wait to the deadline, then the pass that ticks, then the pass that
// waits again. What it read and when, step by step.
struct TStep {
    const char* What;
    enum { ssWait, ssPass } Kind;
    std::uint32_t At;
    bool Readable = false; // for a wait: whether something came
    bool Queued = false;   // for a pass: whether Xlib holds events already
    bool Pumps = false;    // for a pass: whether SDL's pump must run
};

TEST(PumpSchedule, SdlReadsOnlyWhatCameOrWhatNoWaitHasWatched) {
    const TStep steps[] = {
        {"the first pass reads what start-up left", TStep::ssPass, 0, false, false, true},
        {"the pass that waits", TStep::ssPass, 1, false, false, false},
        {"a wait to the deadline, nothing came", TStep::ssWait, 20},
        {"the tick's pass reads nothing", TStep::ssPass, 20, false, false, false},
        {"nor the pass after the tick", TStep::ssPass, 22, false, false, false},
        {"a key came during the wait", TStep::ssWait, 31, true},
        {"the pass reads it", TStep::ssPass, 31, false, false, true},
        {"and the next one no more", TStep::ssPass, 31, false, false, false},
        {"a wait to the deadline", TStep::ssWait, 40},
        {"a caption set during the tick brought an event in", TStep::ssPass, 41, false, true, true},
        {"a wait to the deadline", TStep::ssWait, 60},
        {"the tick's pass", TStep::ssPass, 60, false, false, false},
        {"after a tick of 25 ms no wait has watched for 20 ms", TStep::ssPass, 85, false, false,
         true},
        {"after another one as long", TStep::ssPass, 110, false, false, true},
        {"one of 5 ms", TStep::ssPass, 115, false, false, false},
    };
    TPumpSchedule schedule(0);
    for (const TStep& step : steps) {
        if (step.Kind == TStep::ssWait) {
            schedule.Waited(step.At, step.Readable);
            continue;
        }
        EXPECT_EQ(schedule.PumpDue(step.At, step.Queued), step.Pumps) << step.What;
        if (step.Pumps) {
            schedule.Pumped(step.At);
        }
    }
}

// A caption set by the game comes back as property notices: the wait after it does not watch
// for them (it would wake early for each new score), and the pass after that wait reads them.
TEST(PumpSchedule, EventsTheGameAskedForAreReadAfterTheNextWait) {
    TPumpSchedule schedule(0);
    schedule.Pumped(0);
    EXPECT_TRUE(schedule.TakeWatch()) << "a wait with nothing asked for watches";
    schedule.Waited(20, false);
    EXPECT_FALSE(schedule.PumpDue(20, false));
    schedule.Expect();
    EXPECT_FALSE(schedule.TakeWatch()) << "the wait after a caption watched";
    schedule.Waited(40, true);
    EXPECT_TRUE(schedule.PumpDue(40, false)) << "the pass after it did not read";
    schedule.Pumped(40);
    EXPECT_TRUE(schedule.TakeWatch()) << "the wait after that did not watch again";
}

// While a pad is open SDL's one call reads it and asks the hot-plug monitors too: it is made for
// each tick, in the pass that ticks (or the one whose clock turns over to the tick's reading just
// after it looked), never in the pass after the tick nor in one woken early by a key; without a
// pad open, only every HotPlugInterval.
TEST(PumpSchedule, OpenPadsAreReadOnceATickAndNewOnesLookedForNowAndThen) {
    struct TPass {
        const char* What;
        std::uint32_t At;
        std::uint32_t NextTick; // the next tick not yet taken
        bool PadsOpen;
        bool Reads;
    };
    const TPass passes[] = {
        {"the pass that ticks at 20", 20, 20, true, true},
        {"the pass after that tick", 20, 40, true, false},
        {"one a ms later", 21, 40, true, false},
        {"one woken by a key at 31", 31, 40, true, false},
        {"one that reads 39 as the tick's 40 comes", 39, 40, true, true},
        {"the pass that ticks at 40", 40, 40, true, true},
        {"the pass after it", 41, 60, true, false},
        {"the pad pulled out: the pass that ticks at 60", 60, 60, false, false},
        {"the pass that ticks at 80", 80, 80, false, false},
        {"HotPlugInterval after the last reading", 40 + HotPlugInterval, 540, false, true},
    };
    TPumpSchedule schedule(0);
    for (const TPass& pass : passes) {
        EXPECT_EQ(schedule.TakePads(pass.At, PadsDue(pass.PadsOpen, pass.NextTick - pass.At)),
                  pass.Reads)
            << pass.What;
    }
}

} // namespace
} // namespace platterun
