// The loop's millisecond clock, which wraps after 2^32 ms, and a sleep that ends the moment it
// reads a given value: one wake-up for a whole wait, however the kernel rounds a sleep. The
// sleep can watch a descriptor too, and end early when it has something to read.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>

namespace platterun {

class TMillisecondClock {
  public:
    // Reads 0 when made.
    TMillisecondClock();

    std::uint32_t Now() const;
    // Sleeps until Now() reads `reading` (a value ahead by less than 2^31 ms) or a signal comes;
    // returns at once for a reading already reached.
    void SleepUntil(std::uint32_t reading) const;
    // The same sleep, ended early when `descriptor` can be read (or has failed); returns false
    // only when the whole sleep passed and the descriptor had nothing.
    bool WatchUntil(std::uint32_t reading, int descriptor) const;

  private:
    // The instant Now() first reads `reading`; nothing for a reading reached at `now`.
    std::optional<timespec> Deadline(std::uint32_t reading, const timespec& now) const;

    timespec Start{};
};

} // namespace platterun
