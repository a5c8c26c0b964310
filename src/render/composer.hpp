// Composes the frame of each screen (title, play, game over) from the game state.
#pragma once

#include <array>
#include <string_view>

#include "game/constants.hpp"
#include "game/state.hpp"
#include "render/canvas.hpp"
#include "render/sprite_sheet.hpp"

namespace platterun {

inline constexpr std::string_view TitleText = GameTitle;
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
    // The floor's rows repeat every FloorPeriod rows, so that putting it back reads only the rows
    // of the first period, which stay in the processor's cache, rather than all of them.
    std::int32_t FloorPeriod;
};

// The height of a tile where every row of the floor equals the row a tile above it, else the
// floor's own height.
std::int32_t FloorPeriod(const TRaster& floor);

inline TArt MakeArt(const TRaster& sheet, const TRaster& background) {
    return {sheet, background, FindSpriteBoxes(sheet), FloorPeriod(background)};
}

// Puts the floor back over the rectangle of the target, clipped to both.
void DrawFloor(TRaster& target, const TRect& rect, const TArt& art);

// One sprite of a frame: the row of the sheet that holds it, its opaque box within its cell, and
// where the cell's corner lies on the field.
struct TSprite {
    std::int32_t Row;
    TRect Box;
    std::int32_t X, Y;

    // The opaque box on the field, not clipped.
    TRect OnField() const { return Offset(Box, X, Y); }
};

inline TSprite PlayerSprite(const TGame& game, const TArt& art) {
    return {PlayerRow, art.Boxes.Player, game.PlayerX, game.PlayerY};
}

inline TSprite DishSprite(const TDish& dish, const TArt& art) {
    return {DishRow(dish.Kind), art.Boxes.Dishes[static_cast<std::size_t>(dish.Kind)], dish.X,
            dish.Y};
}

// Calls draw for the waiter, then for each plate in list order: the order they are drawn in.
template <class F> void ForEachSprite(const TGame& game, const TArt& art, F draw) {
    draw(PlayerSprite(game, art));
    for (const TDish& dish : game.Dishes) {
        draw(DishSprite(dish, art));
    }
}

// Draws one sprite over what the raster holds, only where it falls inside clip.
void DrawSprite(TRaster& target, const TRaster& sheet, const TSprite& sprite, const TRect& clip);

// Draws the waiter, then the plates in list order, over what the raster holds.
void DrawSprites(const TGame& game, const TArt& art, TRaster& target);

// Draws the whole frame for the state into the canvas's raster. Reads the game, never changes it.
void ComposeFrame(const TGame& game, const TArt& art, TCanvas& canvas);

} // namespace platterun
