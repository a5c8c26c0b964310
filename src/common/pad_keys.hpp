// What a gamepad's d-pad, left stick and Space buttons mean as the game's keys, for every shell:
// the desktop reads them through SDL, the page through the browser's Gamepad API.
#pragma once

#include <cstdint>

#include "game/state.hpp"

namespace platterun {

// How far the stick must lean, of 32767 (SDL's full lean), before it counts as a direction.
inline constexpr std::int16_t StickDeadZone = 12000;

struct TPadState {
    bool DpadLeft = false, DpadRight = false, DpadUp = false, DpadDown = false;
    std::int16_t StickX = 0, StickY = 0;
    // Any of the buttons that act as Space.
    bool Space = false;
};

TKeys PadKeys(const TPadState& pad);

// A key is down when it is down on either device.
TKeys Either(const TKeys& a, const TKeys& b);

} // namespace platterun
