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

    // True once the last tick's deadline plus TickInterval has passed; that deadline becomes the
    // last one, so the deadlines keep their phase: a loop that sleeps until the deadline and
    // wakes a little late, and a page that wakes only on the display's frames (about every
    // 16.7 ms at 60 Hz, never at the deadline itself), both tick 50 times a second. A reading a
    // whole interval or more late ticks once and starts the deadlines afresh from it: missed
    // ticks are not made up.
    bool TakeTick(std::uint32_t now);
    // Whether TakeTick would tick at this reading.
    bool TickDue(std::uint32_t now) const { return now - Last >= TickInterval; }

    // True once per elapsed timer period; periods missed while the loop was busy fire once.
    bool TakeTimer(std::uint32_t now);

    // Milliseconds until the next tick or timer is due, 0 when one is due now.
    std::uint32_t UntilDue(std::uint32_t now) const;

  private:
    std::uint32_t Last = 0;
    std::uint32_t TimerDue;
};

} // namespace platterun
