// What test and measurement builds hook into the window's loop: the record of the seed and of
// every tick's input, written where PLATTERUN_RECORD says; the seed PLATTERUN_SEED fixes; the
// loop's timings; a crowded start
// and playing on through hits. This base hooks in nothing, and a players' build gets only it
// (no_loop_watch.cpp): none of that code is in the players' program.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "game/input.hpp"
#include "game/random.hpp"
#include "game/state.hpp"

namespace platterun {

class TLoopWatch {
  public:
    TLoopWatch() = default;
    virtual ~TLoopWatch() = default;
    TLoopWatch(const TLoopWatch&) = delete;
    TLoopWatch& operator=(const TLoopWatch&) = delete;

    // The seed of the game's generator, before the first tick.
    virtual void Seeded(std::uint64_t) {}
    // A tick is due; its keys are not read yet.
    virtual void Ticking() {}
    // The tick has run with this input. A measurement build may put the waiter back on the floor.
    virtual void Ticked(std::uint64_t, const TInput&, TGame&) {}
    // A game has just started. A measurement build may add plates to it.
    virtual void Started(TGame&, TRandomSource&) {}
    // Around a frame: the wait for the screen to take the last one, its composing, and its
    // present, which put these rectangles on the screen.
    virtual void Preparing() {}
    virtual void Composing() {}
    virtual void Composed(bool /*damaged*/) {}
    virtual void Presented(std::span<const SDL_Rect> /*sent*/) {}
    // The window has closed after this many ticks; throws if the record is incomplete.
    virtual void Closed(std::uint64_t) {}
};

// What this build hooks in, as its environment asks. Throws with the reason when that cannot
// be done.
std::unique_ptr<TLoopWatch> WatchLoop();

// The seed that PLATTERUN_SEED fixes in a test build, so that a test plays a known game; the
// time of day seeds the game otherwise, and always in a players' build. Throws when the variable
// holds no seed.
std::optional<std::uint64_t> FixedSeed();

} // namespace platterun
