#include "common/frame_clock.hpp"

#include <algorithm>

namespace platterun {

namespace {

// Signed distance from a deadline on a wrapping clock: negative while it is still ahead.
std::int32_t Past(std::uint32_t now, std::uint32_t deadline) {
    return static_cast<std::int32_t>(now - deadline);
}

} // namespace

bool TFrameClock::TakeTick(std::uint32_t now) {
    if (!TickDue(now)) {
        return false;
    }
    Last += TickInterval;
    if (now - Last >= TickInterval) {
        Last = now;
    }
    return true;
}

bool TFrameClock::TakeTimer(std::uint32_t now) {
    if (Past(now, TimerDue) < 0) {
        return false;
    }
    // Keep the timer's phase, but never queue up more than one event.
    TimerDue += TimerInterval;
    if (Past(now, TimerDue) >= 0) {
        TimerDue = now + TimerInterval;
    }
    return true;
}

std::uint32_t TFrameClock::UntilDue(std::uint32_t now) const {
    const std::uint32_t sinceTick = now - Last;
    const std::uint32_t untilTick = sinceTick >= TickInterval ? 0 : TickInterval - sinceTick;
    const std::int32_t timer = Past(now, TimerDue);
    const std::uint32_t untilTimer = timer >= 0 ? 0 : static_cast<std::uint32_t>(-timer);
    return std::min(untilTick, untilTimer);
}

} // namespace platterun
