#include "app/loop_pass.hpp"

namespace platterun {

// Events come first on every pass, so that a tick that takes 20 ms or more cannot starve them.
// A tick goes to sleep at once: nothing it did can have brought an event that cannot wait for
// the next pass, and whatever runs between the frame's present and the sleep runs with caches
// the X server has just used.
void LoopPass(TLoopHost& host) {
    host.HandleEvents();
    if (host.Closed()) {
        return;
    }
    std::uint32_t now = host.Now();
    if (host.UntilDue(now) == 0) {
        host.TimerTimer(now);
        now = host.Now();
    }
    if (const std::uint32_t wait = host.UntilDue(now); wait > 0) {
        host.SleepUntil(now + wait);
    }
}

} // namespace platterun
