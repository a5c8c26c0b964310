// Everything a frame is made from, loaded in one go: the sprites for the game's window, which
// has its typeface already, and with the typeface for the tools, tests and benchmarks that draw
// frames outside it.
#pragma once

#include "render/composer.hpp"
#include "render/sprite_sheet.hpp"
#include "render/text_face.hpp"

namespace platterun {

// The sheet, the floor tiled from it and the sprites' boxes. Art refers to the rasters beside
// it, so the set stays where it was made.
struct TSpriteArt {
    TSpriteArt() = default;
    TSpriteArt(const TSpriteArt&) = delete;
    TSpriteArt& operator=(const TSpriteArt&) = delete;

    TRaster Sheet = LoadSheet();
    TRaster Background = BuildBackground(Sheet);
    TArt Art = MakeArt(Sheet, Background);
};

struct TArtSet : TSpriteArt {
    TTextFace Face{FindJapaneseFont(GameTexts), TextSizes, GameTexts};
};

} // namespace platterun
