#include "app/millisecond_clock.hpp"

#include <poll.h>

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

std::int64_t Nanoseconds(const timespec& t) {
    return t.tv_sec * NanosecondsPerSecond + t.tv_nsec;
}

std::int64_t WholeMilliseconds(const timespec& from, const timespec& to) {
    return (Nanoseconds(to) - Nanoseconds(from)) / NanosecondsPerMillisecond;
}

timespec FromNanoseconds(std::int64_t ns) {
    return {static_cast<std::time_t>(ns / NanosecondsPerSecond),
            static_cast<long>(ns % NanosecondsPerSecond)};
}

} // namespace

TMillisecondClock::TMillisecondClock() : Start(Monotonic()) {}

std::uint32_t TMillisecondClock::Now() const {
    return static_cast<std::uint32_t>(WholeMilliseconds(Start, Monotonic()));
}

// The clock reads N from the instant Start + N ms on, so that instant is the deadline.
std::optional<timespec> TMillisecondClock::Deadline(std::uint32_t reading,
                                                    const timespec& now) const {
    const std::int64_t elapsed = WholeMilliseconds(Start, now);
    const auto ahead = static_cast<std::int32_t>(reading - static_cast<std::uint32_t>(elapsed));
    if (ahead <= 0) {
        return std::nullopt;
    }
    return FromNanoseconds(Nanoseconds(Start) + (elapsed + ahead) * NanosecondsPerMillisecond);
}

void TMillisecondClock::SleepUntil(std::uint32_t reading) const {
    const auto deadline = Deadline(reading, Monotonic());
    if (!deadline) {
        return;
    }
    // A signal ends the sleep early (EINTR) so that the loop hears it; the loop sleeps again.
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &*deadline, nullptr);
}

// ppoll counts its time from the call on, which is no earlier than this reading: it never wakes
// before the deadline. A signal ends it as it ends the plain sleep; the loop then reads and
// sleeps again.
bool TMillisecondClock::WatchUntil(std::uint32_t reading, int descriptor) const {
    const timespec now = Monotonic();
    const auto deadline = Deadline(reading, now);
    if (!deadline) {
        return true;
    }
    const timespec timeout = FromNanoseconds(Nanoseconds(*deadline) - Nanoseconds(now));
    pollfd watched{descriptor, POLLIN, 0};
    return ppoll(&watched, 1, &timeout, nullptr) != 0;
}

} // namespace platterun
