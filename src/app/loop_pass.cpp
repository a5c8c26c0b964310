#include "app/loop_pass.hpp"

namespace platterun {

// Events come first on every pass, so that a tick that takes 20 ms or more cannot starve them.
void LoopPass(TLoopHost& host) {
    host.HandleEvents();
    if (host.Closed()) {
        return;
    }
    const std::uint32_t now = host.Now();
    const std::uint32_t wait = host.UntilDue(now);
    if (wait == 0) {
        host.TimerTimer(now);
        return;
    }
    host.SleepUntil(now + wait);
}

} // namespace platterun
