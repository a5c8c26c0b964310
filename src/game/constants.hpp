// The facts that define the game: its name, field, sprites, movement, speeds and hit boxes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/geometry.hpp"

namespace platterun {

// The game's name: the window's caption on the title screen and the title screen's large text.
inline constexpr std::string_view GameTitle = "Platterun";

// The field is the window's client area; a sprite's position is its top-left corner.
inline constexpr std::int32_t FieldSize = 480;
inline constexpr std::int32_t SpriteSize = 32;
inline constexpr TRect FieldRect{0, 0, FieldSize, FieldSize};

inline constexpr std::int32_t PlayerStart = (FieldSize - SpriteSize) / 2;
inline constexpr std::int32_t PlayerStep = 3;
inline constexpr std::int32_t PlayerMin = 0;
inline constexpr std::int32_t PlayerMax = FieldSize - SpriteSize;

// A plate's step per tick on an axis is its speed divided by SpeedScale, truncated towards zero.
inline constexpr std::int32_t SpeedScale = 32;
inline constexpr std::int32_t SpeedGrowth = 1;

// A plate is out on an axis once it is wholly beyond that edge in its direction of travel.
inline constexpr std::int32_t NearExitLimit = -SpriteSize;
inline constexpr std::int32_t FarExitLimit = FieldSize;

// A new plate starts just out of sight beyond an edge and up to SpawnRange / 2 - 1 pixels further
// out (half of a draw below SpawnRange), with 1 ... SpawnSpeeds speed units.
inline constexpr std::int32_t SpawnSides = 2;
inline constexpr std::int32_t SpawnRange = 480;
inline constexpr std::int32_t SpawnSpeeds = 5;
inline constexpr std::int32_t DishKinds = 4;

// Room kept for plates from the first start on: one joins every two seconds, so a game grows
// the list (and the frame composer its copy of it) only after more than half an hour.
inline constexpr std::size_t ReservedDishes = 1024;

// Hit boxes relative to the sprite's corner.
inline constexpr TRect PlayerBox{3, 5, 28, 28};
inline constexpr TRect DishBox{3, 3, 28, 28};

} // namespace platterun
