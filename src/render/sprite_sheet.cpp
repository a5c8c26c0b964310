#include "render/sprite_sheet.hpp"

#include "render/xpm.hpp"
#include "sprites.xpm"

namespace platterun {

TRaster LoadSheet() {
    const TRaster pictures = ReadXpm(sprites_xpm);
    TRaster sheet(SheetWidth, SheetHeight);
    BitBlt(sheet, PictureColumn, 0, SpriteSize, SheetHeight, pictures, 0, 0, TRop::Copy);
    // Masks come from their pictures, so that the two can never disagree.
    for (std::int32_t y = PlayerRow; y < SheetHeight; ++y) {
        for (std::int32_t x = 0; x < SpriteSize; ++x) {
            const bool opaque = pictures.At(x, y) != White;
            sheet.Set(MaskColumn + x, y, opaque ? White : Black);
        }
    }
    return sheet;
}

TRaster BuildBackground(const TRaster& sheet) {
    TRaster background(FieldSize, FieldSize);
    for (std::int32_t i = 0; i < FieldSize / SpriteSize; ++i) {
        for (std::int32_t j = 0; j < FieldSize / SpriteSize; ++j) {
            BitBlt(background, SpriteSize * i, SpriteSize * j, SpriteSize, SpriteSize, sheet,
                   PictureColumn, FloorRow, TRop::Copy);
        }
    }
    return background;
}

} // namespace platterun
