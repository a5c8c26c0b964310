// The built-in sprite sheet: cell positions, loading it with its masks, and tiling the floor.
#pragma once

#include <array>

#include "game/constants.hpp"
#include "render/raster.hpp"

namespace platterun {

inline constexpr std::int32_t SheetWidth = 2 * SpriteSize;
inline constexpr std::int32_t SheetHeight = 9 * SpriteSize;
inline constexpr std::int32_t PictureColumn = 0;
inline constexpr std::int32_t MaskColumn = SpriteSize;

inline constexpr std::int32_t FloorRow = 0;
inline constexpr std::int32_t PlayerRow = SpriteSize;
inline constexpr std::int32_t FirstDishRow = 5 * SpriteSize;

constexpr std::int32_t DishRow(std::int32_t kind) {
    return FirstDishRow + SpriteSize * kind;
}

// The 64 x 288 sheet: pictures on the left, and on the right each picture's mask, white exactly
// where the picture is not pure white. The mask beside the floor tile is plain white.
TRaster LoadSheet();

// Where each sprite is opaque: the box around the white of its mask, relative to its cell.
// Outside it a sprite changes nothing, so drawing only the box gives the same frame.
struct TSpriteBoxes {
    TRect Player;
    std::array<TRect, DishKinds> Dishes;
};
TSpriteBoxes FindSpriteBoxes(const TRaster& sheet);

// The floor: the tile at (0, 0) of the sheet repeated over the whole field.
TRaster BuildBackground(const TRaster& sheet);

} // namespace platterun
