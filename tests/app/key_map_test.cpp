#include <gtest/gtest.h>

#include <array>

#include "app/key_map.hpp"

namespace platterun {
namespace {

TEST(KeyMap, SpaceAndTheArrowsAreTheGamesKeys) {
    const std::pair<SDL_Scancode, TKeys> cases[] = {
        {SDL_SCANCODE_SPACE, {.Space = true}},
        {SDL_SCANCODE_LEFT, {.Left = true}},
        {SDL_SCANCODE_RIGHT, {.Right = true}},
        {SDL_SCANCODE_UP, {.Up = true}},
        {SDL_SCANCODE_DOWN, {.Down = true}},
        {SDL_SCANCODE_RETURN, {}},
        {SDL_SCANCODE_A, {}},
    };
    for (const auto& [scancode, keys] : cases) {
        std::array<Uint8, SDL_NUM_SCANCODES> state{};
        state[scancode] = 1;
        EXPECT_EQ(KeyboardKeys(state.data(), KMOD_NONE), keys) << scancode;
        EXPECT_EQ(VirtualKey(scancode), keys.Space ? VkSpace : 0) << scancode;
    }
}

// The keypad's arrows with NumLock off, as a keyboard without arrow keys has them; with NumLock
// on they are digits. Other modifiers change nothing.
TEST(KeyMap, KeypadArrowsMoveOnlyWithNumLockOff) {
    struct Case {
        SDL_Scancode Scancode;
        SDL_Keymod Modifiers;
        TKeys Keys;
    };
    const Case cases[] = {
        {SDL_SCANCODE_KP_4, KMOD_NONE, {.Left = true}},
        {SDL_SCANCODE_KP_6, KMOD_NONE, {.Right = true}},
        {SDL_SCANCODE_KP_8, KMOD_NONE, {.Up = true}},
        {SDL_SCANCODE_KP_2, KMOD_NONE, {.Down = true}},
        {SDL_SCANCODE_KP_4, KMOD_CAPS, {.Left = true}},
        {SDL_SCANCODE_KP_2, KMOD_LSHIFT, {.Down = true}},
        {SDL_SCANCODE_KP_4, KMOD_NUM, {}},
        {SDL_SCANCODE_KP_6, static_cast<SDL_Keymod>(KMOD_NUM | KMOD_CAPS), {}},
        {SDL_SCANCODE_KP_5, KMOD_NONE, {}},
        {SDL_SCANCODE_KP_ENTER, KMOD_NONE, {}},
        {SDL_SCANCODE_4, KMOD_NONE, {}},
    };
    for (const Case& c : cases) {
        std::array<Uint8, SDL_NUM_SCANCODES> state{};
        state[c.Scancode] = 1;
        EXPECT_EQ(KeyboardKeys(state.data(), c.Modifiers), c.Keys)
            << c.Scancode << ' ' << c.Modifiers;
        EXPECT_EQ(VirtualKey(c.Scancode), 0) << c.Scancode;
    }
}

// A keypad arrow and the main arrow held together are one key held.
TEST(KeyMap, BothLeftArrowsHeldAreLeft) {
    std::array<Uint8, SDL_NUM_SCANCODES> state{};
    state[SDL_SCANCODE_LEFT] = 1;
    state[SDL_SCANCODE_KP_4] = 1;
    EXPECT_EQ(KeyboardKeys(state.data(), KMOD_NONE), TKeys{.Left = true});
    EXPECT_EQ(KeyboardKeys(state.data(), KMOD_NUM), TKeys{.Left = true});
}

} // namespace
} // namespace platterun
