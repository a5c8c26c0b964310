// When the loop ticks, when the two-second timer fires and how long it may sleep in between,
// on a 32-bit millisecond clock that wraps; differences are taken modulo 2^32.
#pragma once

#include <cstdint>

namespace platterun {

inline constexpr std::uint32_t TickInterval = 20;
inline constexpr std::uint32_t TimerInterval = 2000;

class TFrameClock {
  public:
    // The timer starts counting at start-up; the last tick reading starts at 0.
    explicit TFrameClock(std::uint32_t startUp) : TimerDue(startUp + TimerInterval) {}

    // True when at least TickInterval has passed since the last tick's reading, which then
    // becomes now. Ticks that were missed are not made up.
    bool TakeTick(std::uint32_t now);

    // The same rule for a loop that wakes only on the display's frames (a page, about every
    // 16.7 ms at 60 Hz), never at the deadline itself: a frame ticks once the last tick's
    // deadline plus TickInterval has passed, and the deadlines keep their phase, so that frames
    // at any rate above 50 Hz tick 50 times a second. A frame a whole interval or more late ticks
    // once and starts the deadlines afresh from now: missed ticks are not made up.
    bool TakeFrameTick(std::uint32_t now);

    // True once per elapsed timer period; periods missed while the loop was busy fire once.
    bool TakeTimer(std::uint32_t now);

    // Milliseconds until the next tick or timer is due, 0 when one is due now.
    std::uint32_t UntilDue(std::uint32_t now) const;

  private:
    std::uint32_t Last = 0;
    std::uint32_t TimerDue;
};

} // namespace platterun
