// Everything a frame is made from, loaded in one go, for the tools, tests and benchmarks that
// draw frames outside the game's window.
#pragma once

#include "render/composer.hpp"
#include "render/sprite_sheet.hpp"
#include "render/text_face.hpp"

namespace platterun {

struct TArtSet {
    TRaster Sheet = LoadSheet();
    TRaster Background = BuildBackground(Sheet);
    TTextFace Face{FindJapaneseFont(GameTexts), TextSizes, GameTexts};
    TArt Art = MakeArt(Sheet, Background);
};

} // namespace platterun
