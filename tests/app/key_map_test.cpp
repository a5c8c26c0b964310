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
        EXPECT_EQ(KeyboardKeys(state.data()), keys) << scancode;
        EXPECT_EQ(VirtualKey(scancode), keys.Space ? VkSpace : 0) << scancode;
    }
}

} // namespace
} // namespace platterun
