/*
 * Gathers the events between ticks and hands them to the rules in order of arrival.
 */
#include "game/input.hpp"

namespace platterun {

void TInput::KeyUp(std::uint16_t key) {
    if (key == VkSpace) {
        Events.push_back(ieSpaceUp);
    }
}

void TInput::Timer() {
    Events.push_back(ieTimer);
}

std::optional<TCaption> Advance(TGame& game, const TInput& input, TRandomSource& random) {
    for (const TInputEvent event : input.Events) {
        switch (event) {
        case ieTimer:
            TimerTimer(game);
            break;
        case ieSpaceUp:
            FormKeyUp(game, VkSpace);
            break;
        }
    }
    // Runs after the events, so a timer event adds its plate in this very tick.
    return Tick(game, input.Keys, random);
}

} // namespace platterun
