// What test and measurement builds hook into the window's loop: the record of the seed and of
// every tick's input, written where PLATTERUN_RECORD says; the seed PLATTERUN_SEED fixes; the
// loop's timings; and the levers of a crowded start and playing on through hits. The hooks only
// look at the game; the levers act on it through the session. This base hooks in nothing, and a
// players' build gets only it (no_loop_watch.cpp): none of that code is in the players' program.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "common/session.hpp"
#include "game/input.hpp"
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
    // The tick, counted from 0, has run with this input and come to this game.
    virtual void Ticked(std::uint64_t, const TInput&, const TGame&) {}
    // A game has just started.
    virtual void Started(const TGame&) {}
    // Around a frame: the wait for the screen to take the last one, its composing, and its
    // present, which put these rectangles on the screen.
    virtual void Preparing() {}
    virtual void Composing() {}
    virtual void Composed(bool /*damaged*/) {}
    virtual void Presented(std::span<const SDL_Rect> /*sent*/) {}
    // The window has closed after this many ticks; throws if the record is incomplete.
    virtual void Closed(std::uint64_t) {}
    // What a measurement build does to the game besides the rules, for the session to pull after
    // each tick; none elsewhere.
    virtual TSessionLevers* Levers() { return nullptr; }
};

// What this build hooks in, as its environment asks. Throws with the reason when that cannot
// be done.
std::unique_ptr<TLoopWatch> WatchLoop();

// The seed that PLATTERUN_SEED fixes in a test build, so that a test plays a known game; the
// time of day seeds the game otherwise, and always in a players' build. Throws when the variable
// holds no seed.
std::optional<std::uint64_t> FixedSeed();

} // namespace platterun
