/*
 * Builds the two-column sheet from the XPM pictures and then derives what drawing needs from it.
 * LoadSheet comes first: FindSpriteBoxes reads the white of the mask column it fills, and
 * BuildBackground copies the floor tile from its picture column. Each function returns a new value
 * and keeps no state.
 */
#include "render/sprite_sheet.hpp"

#include "render/xpm.hpp"
#include "sprites.xpm"

namespace platterun {

TRaster LoadSheet() {
    const TRaster pictures = ReadXpm(sprites_xpm);
    // The sheet starts white and the mask loop begins at PlayerRow, which is what leaves the mask
    // beside the floor tile white.
    TRaster sheet(SheetWidth, SheetHeight);
    BitBlt(sheet, PictureColumn, 0, SpriteSize, SheetHeight, pictures, 0, 0);
    // Masks come from their pictures, so that the two can never disagree.
    for (std::int32_t y = PlayerRow; y < SheetHeight; ++y) {
        for (std::int32_t x = 0; x < SpriteSize; ++x) {
            const bool opaque = pictures.At(x, y) != White;
            sheet.Set(MaskColumn + x, y, opaque ? White : Black);
        }
    }
    return sheet;
}

namespace {

TRect OpaqueBox(const TRaster& sheet, std::int32_t row) {
    // The edges start inverted, left and top at 32, right and bottom at 0; a mask without white
    // returns them so.
    TRect box{SpriteSize, SpriteSize, 0, 0};
    for (std::int32_t y = 0; y < SpriteSize; ++y) {
        for (std::int32_t x = 0; x < SpriteSize; ++x) {
            if (sheet.At(MaskColumn + x, row + y) == White) {
                box = Including(box, x, y);
            }
        }
    }
    return box;
}

} // namespace

TSpriteBoxes FindSpriteBoxes(const TRaster& sheet) {
    TSpriteBoxes boxes{OpaqueBox(sheet, PlayerRow), {}};
    for (std::int32_t kind = 0; kind < DishKinds; ++kind) {
        boxes.Dishes[static_cast<std::size_t>(kind)] = OpaqueBox(sheet, DishRow(kind));
    }
    return boxes;
}

TRaster BuildBackground(const TRaster& sheet) {
    TRaster background(FieldSize, FieldSize);
    for (std::int32_t i = 0; i < FieldSize / SpriteSize; ++i) {
        for (std::int32_t j = 0; j < FieldSize / SpriteSize; ++j) {
            BitBlt(background, SpriteSize * i, SpriteSize * j, SpriteSize, SpriteSize, sheet,
                   PictureColumn, FloorRow);
        }
    }
    return background;
}

} // namespace platterun
