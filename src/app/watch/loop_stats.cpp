#include "app/watch/loop_stats.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string_view>

namespace platterun {

namespace {

// Room for well over ten minutes of ticks, reserved up front so that measuring allocates nothing.
constexpr std::size_t Capacity = 1U << 16U;

double Milliseconds(std::uint64_t counts) {
    return static_cast<double>(counts) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void Record(std::vector<std::uint64_t>& list, std::uint64_t value) {
    if (list.size() < Capacity) {
        list.push_back(value);
    }
}

double Mean(const std::vector<std::uint64_t>& durations) {
    return Milliseconds(std::accumulate(durations.begin(), durations.end(), std::uint64_t{0})) /
           static_cast<double>(durations.size());
}

double Longest(const std::vector<std::uint64_t>& durations) {
    return Milliseconds(*std::max_element(durations.begin(), durations.end()));
}

} // namespace

TMeasureSettings ReadMeasureSettings() {
    TMeasureSettings settings;
    if (const char* plates = std::getenv("PLATTERUN_MEASURE_PLATES")) {
        settings.CrowdedStart = static_cast<std::int32_t>(std::strtol(plates, nullptr, 10));
    }
    const char* playOn = std::getenv("PLATTERUN_MEASURE_PLAY_ON");
    settings.PlayOn = playOn != nullptr && std::string_view(playOn) == "1";
    const char* times = std::getenv("PLATTERUN_MEASURE_TIMES");
    settings.Timed = times == nullptr || std::string_view(times) != "0";
    return settings;
}

TLoopStats::TLoopStats() {
    Ticks.reserve(Capacity);
    Composes.reserve(Capacity);
    Presents.reserve(Capacity);
}

void TLoopStats::Ticked(std::uint64_t at) {
    Record(Ticks, at);
}

void TLoopStats::Composed(std::uint64_t from, std::uint64_t to) {
    Record(Composes, to - from);
}

void TLoopStats::Presented(std::uint64_t from, std::uint64_t to) {
    Record(Presents, to - from);
}

void TLoopStats::Sent(std::int64_t pixels, std::size_t rects) {
    SentPixels += pixels;
    SentRects += rects;
    ++Sends;
}

void TLoopStats::Restart() {
    SentPixels = 0;
    SentRects = 0;
    Sends = 0;
    Ticks.clear();
    Composes.clear();
    Presents.clear();
}

TLoopStats::~TLoopStats() {
    if (Ticks.size() < 2 || Composes.empty() || Presents.empty()) {
        return;
    }
    std::uint64_t shortest = UINT64_MAX;
    std::uint64_t longest = 0;
    for (std::size_t i = 1; i < Ticks.size(); ++i) {
        shortest = std::min(shortest, Ticks[i] - Ticks[i - 1]);
        longest = std::max(longest, Ticks[i] - Ticks[i - 1]);
    }
    std::fprintf(stderr,
                 "loop: ticks %zu interval mean %.3f min %.3f max %.3f ms; "
                 "compose mean %.3f max %.3f ms; present mean %.3f max %.3f ms; "
                 "sent %.0f pixels a tick, %.2f rectangles a present\n",
                 Ticks.size(),
                 Milliseconds(Ticks.back() - Ticks.front()) / static_cast<double>(Ticks.size() - 1),
                 Milliseconds(shortest), Milliseconds(longest), Mean(Composes), Longest(Composes),
                 Mean(Presents), Longest(Presents),
                 static_cast<double>(SentPixels) / static_cast<double>(Ticks.size()),
                 Sends == 0 ? 0.0 : static_cast<double>(SentRects) / static_cast<double>(Sends));
}

} // namespace platterun
