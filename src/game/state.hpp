// The whole state of the one running game as a plain, comparable value.
#pragma once

#include <cstdint>
#include <vector>

namespace platterun {

enum TGameState : std::uint8_t { gsTitle = 0, gsPlaying = 1, gsGameOver = 2 };

struct TDish {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t VX = 0;
    std::int32_t VY = 0;
    std::int32_t Kind = 0;

    bool operator==(const TDish&) const = default;
};

struct TGame {
    TGameState GameState = gsTitle;
    std::vector<TDish> Dishes;
    std::int32_t PlayerX = 0;
    std::int32_t PlayerY = 0;
    std::int32_t Score = 0;
    std::uint8_t AddDishRequested = 0;

    bool operator==(const TGame&) const = default;
};

// The five keys the game reads, as down (true) or up at the start of a tick.
struct TKeys {
    bool Space = false;
    bool Left = false;
    bool Right = false;
    bool Up = false;
    bool Down = false;

    bool operator==(const TKeys&) const = default;
};

// Virtual-key codes of key releases; only Space means anything to the game.
inline constexpr std::uint16_t VkSpace = 32;

} // namespace platterun
