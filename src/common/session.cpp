#include "common/session.hpp"

#include <utility>

namespace platterun {

namespace {

// Room for the timer events and Space releases of one tick gap, so that recording them does not
// allocate; a long stall that queues more only grows the list once.
constexpr std::size_t InputEventsReserved = 16;

} // namespace

TSession::TSession(std::uint64_t seed, std::uint32_t now, const TArt& art, TCanvas& canvas)
    : Random(seed), Clock(now), Composer(art, canvas) {
    Input.Events.reserve(InputEventsReserved);
    Taken.Events.reserve(InputEventsReserved);
}

TStep TSession::Step(std::uint32_t now, const TKeys& keys) {
    TStep step = Tick(now, keys);
    if (step.Ticked) {
        step.Damage = Composer.Compose(State);
    }
    return step;
}

TStep TSession::Tick(std::uint32_t now, const TKeys& keys) {
    if (Clock.TakeTimer(now)) {
        Input.Timer();
    }
    if (!Clock.TakeTick(now)) {
        return {};
    }
    TStep step;
    step.Ticked = true;
    const TGameState before = State.GameState;
    Input.Keys = keys;
    const auto caption = Advance(State, Input, Random);
    ++TickCount;
    std::swap(Taken, Input);
    Input.Events.clear();
    // A release of Space and a new press can both come before one tick: game over to playing.
    step.Started = before != gsPlaying && State.GameState == gsPlaying;
    if (Levers != nullptr) {
        Levers->Ticked(State, Random, step.Started);
    }
    if (caption && *caption != Shown) {
        Shown = *caption;
        step.CaptionChanged = true;
    }
    return step;
}

} // namespace platterun
