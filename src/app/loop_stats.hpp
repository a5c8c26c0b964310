// Tick intervals and frame presentation times, kept by measurement builds only
// (-DPLATTERUN_MEASURE=ON) and summed up on stderr when the game ends.
#pragma once

#include <cstdint>
#include <vector>

namespace platterun {

class TLoopStats {
  public:
    TLoopStats();
    ~TLoopStats();
    TLoopStats(const TLoopStats&) = delete;
    TLoopStats& operator=(const TLoopStats&) = delete;

    // Readings of SDL's high-resolution counter, in its own units.
    void Ticked(std::uint64_t at);
    void Presented(std::uint64_t from, std::uint64_t to);

  private:
    std::vector<std::uint64_t> Ticks;
    std::vector<std::uint64_t> Presents;
};

} // namespace platterun
