// The loop's millisecond clock, which wraps after 2^32 ms, and a sleep that ends the moment it
// reads a given value: one wake-up for a whole wait, however the kernel rounds a sleep.
#pragma once

#include <cstdint>
#include <ctime>

namespace platterun {

class TMillisecondClock {
  public:
    // Reads 0 when made.
    TMillisecondClock();

    std::uint32_t Now() const;
    // Sleeps until Now() reads `reading` (a value ahead by less than 2^31 ms) or a signal comes;
    // returns at once for a reading already reached.
    void SleepUntil(std::uint32_t reading) const;

  private:
    timespec Start{};
};

} // namespace platterun
