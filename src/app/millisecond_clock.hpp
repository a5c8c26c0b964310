// The loop's millisecond clock, which wraps after 2^32 ms, and a sleep that ends the moment it
// reads a given value: one wake-up for a whole wait, however the kernel rounds a sleep. The
// sleep can hold the thread's signals as a mask says while it lasts.
#pragma once

#include <csignal>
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
    // The same sleep with the thread's signal mask set to `mask` while it lasts: a signal held
    // back until then ends it at once, and is taken even when the reading is reached already.
    void SleepUntil(std::uint32_t reading, const sigset_t& mask) const;

  private:
    // The instant Now() first reads `reading`; nothing for a reading reached at `now`.
    std::optional<timespec> Deadline(std::uint32_t reading, const timespec& now) const;

    timespec Start{};
};

} // namespace platterun
