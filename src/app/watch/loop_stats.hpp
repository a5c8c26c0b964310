// Tick intervals, compose and present times since the last game started, kept by measurement
// builds only (-DPLATTERUN_MEASURE=ON) and summed up on stderr when the program ends; and the
// settings with which such a build plays, read from its environment.
#pragma once

#include <cstdint>
#include <vector>

namespace platterun {

// How many plates each game starts with, and whether a hit ends it: playing on through hits lets
// a crowded floor be timed for as long as the measurement runs.
struct TMeasureSettings {
    std::int32_t CrowdedStart = 0;
    bool PlayOn = false;
    bool Timed = true;
};

// PLATTERUN_MEASURE_PLATES=N starts games with N plates; PLATTERUN_MEASURE_PLAY_ON=1 plays on;
// PLATTERUN_MEASURE_TIMES=0 leaves the loop untimed, so that a game whose CPU is measured runs
// the players' loop and none of the measurement's own clock readings.
TMeasureSettings ReadMeasureSettings();

class TLoopStats {
  public:
    TLoopStats();
    ~TLoopStats();
    TLoopStats(const TLoopStats&) = delete;
    TLoopStats& operator=(const TLoopStats&) = delete;

    // Readings of SDL's high-resolution counter, in its own units.
    void Ticked(std::uint64_t at);
    void Composed(std::uint64_t from, std::uint64_t to);
    void Presented(std::uint64_t from, std::uint64_t to);
    // What a present put on the screen: so many pixels in so many rectangles.
    void Sent(std::int64_t pixels, std::size_t rects);
    // Forgets what was kept so far.
    void Restart();

  private:
    std::vector<std::uint64_t> Ticks;
    std::vector<std::uint64_t> Composes;
    std::vector<std::uint64_t> Presents;
    std::int64_t SentPixels = 0;
    std::size_t SentRects = 0;
    std::size_t Sends = 0;
};

} // namespace platterun
