// What test builds hook into the window's loop: the record of the seed and of every tick's
// input, written where PLATTERUN_RECORD says, and the seed PLATTERUN_SEED fixes. A players' build
// hooks in nothing and carries none of this code (no_loop_watch.cpp stands in for it).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "game/input.hpp"

namespace platterun {

class TLoopWatch {
  public:
    virtual ~TLoopWatch() = default;
    // The seed of the game's generator, before the first tick.
    virtual void Seeded(std::uint64_t seed) = 0;
    // After each tick, with the input the tick was given.
    virtual void Ticked(std::uint64_t tick, const TInput& input) = 0;
    // Once the window has closed, after this many ticks; throws if the record is incomplete.
    virtual void Closed(std::uint64_t ticks) = 0;
};

// What this build hooks in, as its environment asks; nothing in a players' build. Throws with
// the reason when that cannot be done.
std::unique_ptr<TLoopWatch> WatchLoop();

// The seed that PLATTERUN_SEED fixes in a test build, so that a test plays a known game; the
// time of day seeds the game otherwise, and always in a players' build. Throws when the variable
// holds no seed.
std::optional<std::uint64_t> FixedSeed();

} // namespace platterun
