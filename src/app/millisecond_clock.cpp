#include "app/millisecond_clock.hpp"

namespace platterun {

namespace {

constexpr std::int64_t NanosecondsPerMillisecond = 1'000'000;
constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

// CLOCK_MONOTONIC, the clock an absolute sleep can wait for: it never jumps with the wall clock.
timespec Monotonic() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

std::int64_t WholeMilliseconds(const timespec& from, const timespec& to) {
    const std::int64_t ns =
        (to.tv_sec - from.tv_sec) * NanosecondsPerSecond + (to.tv_nsec - from.tv_nsec);
    return ns / NanosecondsPerMillisecond;
}

} // namespace

TMillisecondClock::TMillisecondClock() : Start(Monotonic()) {}

std::uint32_t TMillisecondClock::Now() const {
    return static_cast<std::uint32_t>(WholeMilliseconds(Start, Monotonic()));
}

// The clock reads N from the instant Start + N ms on, so that instant is the deadline.
void TMillisecondClock::SleepUntil(std::uint32_t reading) const {
    const std::int64_t elapsed = WholeMilliseconds(Start, Monotonic());
    const auto ahead = static_cast<std::int32_t>(reading - static_cast<std::uint32_t>(elapsed));
    if (ahead <= 0) {
        return;
    }
    const std::int64_t ns = (elapsed + ahead) * NanosecondsPerMillisecond + Start.tv_nsec;
    const timespec deadline{Start.tv_sec + static_cast<std::time_t>(ns / NanosecondsPerSecond),
                            static_cast<long>(ns % NanosecondsPerSecond)};
    // A signal ends the sleep early (EINTR) so that the loop hears it; the loop sleeps again.
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
}

} // namespace platterun
