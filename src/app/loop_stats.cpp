/*
 * Collects counter readings while the loop runs and does the arithmetic only in the destructor.
 * Ticked stores moments and Presented stores durations, both in raw counts that Milliseconds
 * converts for the report. Each list stops growing at Capacity, so a longer run is summed up from
 * its earliest readings.
 */
#include "app/loop_stats.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace platterun {

namespace {

// Room for well over ten minutes of ticks, reserved up front so that measuring allocates nothing.
constexpr std::size_t Capacity = 1U << 16U;

double Milliseconds(std::uint64_t counts) {
    return static_cast<double>(counts) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

TLoopStats::TLoopStats() {
    Ticks.reserve(Capacity);
    Presents.reserve(Capacity);
}

void TLoopStats::Ticked(std::uint64_t at) {
    if (Ticks.size() < Capacity) {
        Ticks.push_back(at);
    }
}

void TLoopStats::Presented(std::uint64_t from, std::uint64_t to) {
    if (Presents.size() < Capacity) {
        Presents.push_back(to - from);
    }
}

TLoopStats::~TLoopStats() {
    // An interval needs two ticks, and the means below divide by Ticks.size() - 1 and
    // Presents.size(), so neither may be zero.
    if (Ticks.size() < 2 || Presents.empty()) {
        return;
    }
    std::uint64_t shortest = UINT64_MAX;
    std::uint64_t longest = 0;
    for (std::size_t i = 1; i < Ticks.size(); ++i) {
        shortest = std::min(shortest, Ticks[i] - Ticks[i - 1]);
        longest = std::max(longest, Ticks[i] - Ticks[i - 1]);
    }
    std::uint64_t presentTotal = 0;
    for (const std::uint64_t p : Presents) {
        presentTotal += p;
    }
    // Ticks at 0, 20 and 50 ms give two intervals: mean 50 / 2 = 25, min 20, max 30.
    std::fprintf(stderr,
                 "loop: ticks %zu interval mean %.3f min %.3f max %.3f ms; "
                 "present mean %.3f max %.3f ms\n",
                 Ticks.size(),
                 Milliseconds(Ticks.back() - Ticks.front()) / static_cast<double>(Ticks.size() - 1),
                 Milliseconds(shortest), Milliseconds(longest),
                 Milliseconds(presentTotal) / static_cast<double>(Presents.size()),
                 Milliseconds(*std::max_element(Presents.begin(), Presents.end())));
}

} // namespace platterun
