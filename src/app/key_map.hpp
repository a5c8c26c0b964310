// Which keys of the keyboard and which buttons of a gamepad stand for the game's keys: the
// window's key state, its key releases and the gamepads all read them from here.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <utility>

#include "game/state.hpp"

namespace platterun {

inline constexpr std::array<std::pair<bool TKeys::*, SDL_Scancode>, 5> KeyboardMap{{
    {&TKeys::Space, SDL_SCANCODE_SPACE},
    {&TKeys::Left, SDL_SCANCODE_LEFT},
    {&TKeys::Right, SDL_SCANCODE_RIGHT},
    {&TKeys::Up, SDL_SCANCODE_UP},
    {&TKeys::Down, SDL_SCANCODE_DOWN},
}};

// With NumLock off the keypad's 4, 6, 8 and 2 are arrow keys too, as the toolkit the game was
// first written for has them: SDL names them by their digits whatever NumLock says.
inline constexpr std::array<std::pair<bool TKeys::*, SDL_Scancode>, 4> KeypadArrowMap{{
    {&TKeys::Left, SDL_SCANCODE_KP_4},
    {&TKeys::Right, SDL_SCANCODE_KP_6},
    {&TKeys::Up, SDL_SCANCODE_KP_8},
    {&TKeys::Down, SDL_SCANCODE_KP_2},
}};

// A and Start both act as Space; the d-pad and the left stick are the arrows.
inline constexpr std::array<SDL_GameControllerButton, 2> SpaceButtons{SDL_CONTROLLER_BUTTON_A,
                                                                      SDL_CONTROLLER_BUTTON_START};

// The keys held in SDL's keyboard state (one byte per scancode, non-zero while down), with the
// modifiers SDL holds locked (only NumLock counts).
inline TKeys KeyboardKeys(const Uint8* state, SDL_Keymod modifiers) {
    TKeys keys;
    for (const auto& [key, scancode] : KeyboardMap) {
        keys.*key = state[scancode] != 0;
    }
    if ((modifiers & KMOD_NUM) == 0) {
        for (const auto& [key, scancode] : KeypadArrowMap) {
            keys.*key = keys.*key || state[scancode] != 0;
        }
    }
    return keys;
}

// The code the rules know a released key by: Space's, or 0 for a key the game does not use.
constexpr std::uint16_t VirtualKey(SDL_Scancode scancode) {
    return scancode == KeyboardMap[0].second ? VkSpace : 0;
}

} // namespace platterun
