#include "app/loop_pass.hpp"

namespace platterun {

// Events come first on every pass, so that a tick that takes 20 ms or more cannot starve them.
void LoopPass(TFrameClock& clock, TLoopHost& host) {
    host.HandleEvents();
    if (host.Closed()) {
        return;
    }
    if (clock.TakeTimer(host.Now())) {
        host.TimerTimer();
    }
    const std::uint32_t now = host.Now();
    if (clock.TakeTick(now)) {
        host.TickAndPaint();
        return;
    }
    host.SleepUntil(now + clock.UntilDue(now));
}

} // namespace platterun
