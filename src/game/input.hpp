// The input record: everything that reaches the rules for one tick, as one plain value, and the
// step that applies it. Live play and replays go through the same step.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/random.hpp"
#include "game/rules.hpp"
#include "game/state.hpp"

namespace platterun {

// The window messages between ticks that mean something to the rules.
enum TInputEvent : std::uint8_t { ieTimer = 0, ieSpaceUp = 1 };

struct TInput {
    // Timer events and Space releases since the previous tick, in the order they arrived.
    std::vector<TInputEvent> Events;
    // The keys held at this tick.
    TKeys Keys;

    // A key release as the window reports it; releases the rules ignore are left out.
    void KeyUp(std::uint16_t key);
    // The two-second timer fired.
    void Timer();
    // Nothing arrived and no key is held: such ticks need no line in a replay.
    bool Empty() const { return Events.empty() && Keys == TKeys{}; }

    bool operator==(const TInput&) const = default;
};

// One tick as the window delivers it: the events in their order, then the tick itself.
// Returns the caption to show, or nothing when the caption stays as it is.
std::optional<TCaption> Advance(TGame& game, const TInput& input, TRandomSource& random);

} // namespace platterun
