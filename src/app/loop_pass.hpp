// One pass of the game's loop: what the window has to do next, decided on the frame clock's
// readings, so that the order of events, timer, ticks and sleep can be tried without a window.
#pragma once

#include <cstdint>

namespace platterun {

// What a pass asks of the window.
class TLoopHost {
  public:
    virtual ~TLoopHost() = default;
    virtual std::uint32_t Now() = 0;
    // Handles every event that is waiting, and returns without waiting for more.
    virtual void HandleEvents() = 0;
    virtual bool Closed() const = 0;
    // Milliseconds from this reading until the next tick or two-second timer is due.
    virtual std::uint32_t UntilDue(std::uint32_t now) const = 0;
    // The tick or the timer is due at this reading: the timer's event, and the tick with its
    // frame when that is due too.
    virtual void TimerTimer(std::uint32_t now) = 0;
    // Sleeps until Now() reads this, when the next tick or timer is due: the pass that follows
    // finds it due, so a tick costs one wake-up.
    virtual void SleepUntil(std::uint32_t reading) = 0;
};

void LoopPass(TLoopHost& host);

} // namespace platterun
