#include "render/composer.hpp"

#include <algorithm>
#include <cstring>

#include "render/masked_rows.hpp"

namespace platterun {

namespace {

void DrawScene(const TGame& game, const TArt& art, TRaster& target) {
    DrawFloor(target, FieldRect, art);
    DrawSprites(game, art, target);
}

void DrawCentred(TCanvas& canvas, std::string_view text, std::int32_t top) {
    canvas.TextOut(TextCentreX - canvas.TextWidth(text) / 2, top, text);
}

void DrawTexts(TCanvas& canvas, std::string_view large) {
    canvas.SetFontColor(Black);
    canvas.SetFontSize(LargeTextSize);
    DrawCentred(canvas, large, LargeTextTop);
    canvas.SetFontSize(SmallTextSize);
    DrawCentred(canvas, HintText, SmallTextTop);
}

} // namespace

std::int32_t FloorPeriod(const TRaster& floor) {
    const auto rowBytes = static_cast<std::size_t>(floor.Width()) * sizeof(TPixel);
    for (std::int32_t y = SpriteSize; y < floor.Height(); ++y) {
        if (std::memcmp(floor.Row(y), floor.Row(y - SpriteSize), rowBytes) != 0) {
            return floor.Height();
        }
    }
    return std::min(SpriteSize, floor.Height());
}

// Each run of rows up to the end of a period is one block, read from the same rows of the first
// period: the whole field is a copy of one tile's height of rows, again and again.
void DrawFloor(TRaster& target, const TRect& rect, const TArt& art) {
    const TRect part = Intersection(Intersection(rect, target.Bounds()), art.Background.Bounds());
    if (part.Empty()) {
        return;
    }
    for (std::int32_t top = part.Top; top < part.Bottom;) {
        const std::int32_t source = top % art.FloorPeriod;
        const std::int32_t rows = std::min(part.Bottom - top, art.FloorPeriod - source);
        BitBlt(target, part.Left, top, part.Width(), rows, art.Background, part.Left, source);
        top += rows;
    }
}

// The mask turns the sprite's area white, then the picture's colours are ANDed into it; only the
// opaque box is touched, since the rest of the cell leaves the frame as it is. The box lies inside
// its cell, so once the part is clipped to the target the sheet holds it too.
void DrawSprite(TRaster& target, const TRaster& sheet, const TSprite& sprite, const TRect& clip) {
    const TRect on = sprite.OnField();
    const TRect part = Intersection(Intersection(on, clip), target.Bounds());
    if (part.Empty()) {
        return;
    }
    const std::int32_t cellX = sprite.Box.Left + part.Left - on.Left;
    const TPixel* cellRow = sheet.Row(sprite.Row + sprite.Box.Top + part.Top - on.Top);
    MaskedRows(target.Row(part.Top) + part.Left, static_cast<std::size_t>(target.Pitch()),
               cellRow + MaskColumn + cellX, cellRow + PictureColumn + cellX,
               static_cast<std::size_t>(sheet.Pitch()), static_cast<std::size_t>(part.Width()),
               static_cast<std::size_t>(part.Height()));
}

void DrawSprites(const TGame& game, const TArt& art, TRaster& target) {
    const TRect whole{0, 0, target.Width(), target.Height()};
    ForEachSprite(game, art,
                  [&](const TSprite& sprite) { DrawSprite(target, art.Sheet, sprite, whole); });
}

void ComposeFrame(const TGame& game, const TArt& art, TCanvas& canvas) {
    switch (game.GameState) {
    case gsTitle:
        // The fill is opaque whatever brush the game-over screen left behind.
        canvas.SetBrushColor(White);
        canvas.FillRect(FieldRect);
        DrawTexts(canvas, TitleText);
        break;
    case gsPlaying:
        DrawScene(game, art, canvas.Target());
        break;
    case gsGameOver:
        DrawScene(game, art, canvas.Target());
        canvas.ClearBrush();
        DrawTexts(canvas, GameOverText);
        break;
    }
}

} // namespace platterun
