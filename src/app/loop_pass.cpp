#include "app/loop_pass.hpp"

namespace platterun {

// Events come first on every pass, so that a tick that takes 20 ms or more cannot starve them.
// A pass that ticks goes to sleep at once: nothing the tick did brings an event that cannot
// wait for the next pass, and a pass more would only read the clock again and find nothing.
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
