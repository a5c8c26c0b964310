// Input a test plays with at random: the keys held at a tick and the events before it, drawn from
// a generator of the test's own so that they do not depend on the game's.
#pragma once

#include <cstdint>
#include <vector>

#include "game/input.hpp"
#include "game/random.hpp"
#include "game/state.hpp"

namespace platterun::testing {

// Each arrow is held at one tick in arrowOdds, Space at one in spaceOdds (never when it is 0);
// drawn in the order Space, left, right, up, down.
inline TKeys RandomKeys(TRandomGenerator& inputs, std::int32_t arrowOdds,
                        std::int32_t spaceOdds = 0) {
    TKeys keys;
    keys.Space = spaceOdds != 0 && inputs.RandomBelow(spaceOdds) == 0;
    keys.Left = inputs.RandomBelow(arrowOdds) == 0;
    keys.Right = inputs.RandomBelow(arrowOdds) == 0;
    keys.Up = inputs.RandomBelow(arrowOdds) == 0;
    keys.Down = inputs.RandomBelow(arrowOdds) == 0;
    return keys;
}

// Before one tick in burstOdds, up to three timer events and Space releases in a random order, as
// window messages come; none before the others.
inline std::vector<TInputEvent> RandomEvents(TRandomGenerator& inputs, std::int32_t burstOdds) {
    constexpr std::int32_t MostEvents = 4;
    std::vector<TInputEvent> events;
    for (std::int32_t i = inputs.RandomBelow(burstOdds) == 0 ? inputs.RandomBelow(MostEvents) : 0;
         i > 0; --i) {
        events.push_back(inputs.RandomBelow(2) == 0 ? ieTimer : ieSpaceUp);
    }
    return events;
}

} // namespace platterun::testing
