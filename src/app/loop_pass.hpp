// One pass of the game's loop: what the window has to do next, decided on the frame clock, so
// that the order of events, timer, ticks and sleep can be tried without a window.
#pragma once

#include <cstdint>

#include "common/frame_clock.hpp"

namespace platterun {

// What a pass asks of the window.
class TLoopHost {
  public:
    virtual ~TLoopHost() = default;
    virtual std::uint32_t Now() = 0;
    // Handles every event that is waiting, and returns without waiting for more.
    virtual void HandleEvents() = 0;
    virtual bool Closed() const = 0;
    virtual void TimerTimer() = 0;
    // One tick of the game and its frame.
    virtual void TickAndPaint() = 0;
    // Sleeps until Now() reads this, when the next tick or timer is due: the pass that follows
    // finds it due, so a tick costs one wake-up.
    virtual void SleepUntil(std::uint32_t reading) = 0;
};

void LoopPass(TFrameClock& clock, TLoopHost& host);

} // namespace platterun
