// Composes the frame of each screen (title, play, game over) from the game state.
#pragma once

#include <array>
#include <string_view>

#include "game/constants.hpp"
#include "game/state.hpp"
#include "render/canvas.hpp"
#include "render/sprite_sheet.hpp"

namespace platterun {

inline constexpr std::string_view TitleText = "Platterun";
inline constexpr std::string_view HintText = "Push space key!";
inline constexpr std::string_view GameOverText = "オーダー通しまーす";
inline constexpr std::array<std::string_view, 3> GameTexts{TitleText, HintText, GameOverText};

inline constexpr int LargeTextSize = 24;
inline constexpr int SmallTextSize = 12;
inline constexpr std::array<int, 2> TextSizes{LargeTextSize, SmallTextSize};

// Texts are centred on the field's middle column; these are the tops of their cells.
inline constexpr std::int32_t TextCentreX = FieldSize / 2;
inline constexpr std::int32_t LargeTextTop = 200;
inline constexpr std::int32_t SmallTextTop = 240;

// What a frame is made from, all prepared at start-up; the composer only reads it.
struct TArt {
    const TRaster& Sheet;
    const TRaster& Background;
    TSpriteBoxes Boxes;
};

inline TArt MakeArt(const TRaster& sheet, const TRaster& background) {
    return {sheet, background, FindSpriteBoxes(sheet)};
}

// Draws the waiter, then the plates in list order, over what the raster holds.
void DrawSprites(const TGame& game, const TArt& art, TRaster& target);

// Draws the whole frame for the state into the canvas's raster. Reads the game, never changes it.
void ComposeFrame(const TGame& game, const TArt& art, TCanvas& canvas);

} // namespace platterun
