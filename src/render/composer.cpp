#include "render/composer.hpp"

namespace platterun {

namespace {

void DrawScene(const TGame& game, const TArt& art, TRaster& target) {
    BitBlt(target, 0, 0, FieldSize, FieldSize, art.Background, 0, 0);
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

// The mask turns the sprite's area white, then the picture's colours are ANDed into it; only the
// opaque box is touched, since the rest of the cell leaves the frame as it is.
void DrawSprite(TRaster& target, const TRaster& sheet, const TSprite& sprite, const TRect& clip) {
    const TRect on = sprite.OnField();
    const TRect part = Intersection(on, clip);
    if (part.Empty()) {
        return;
    }
    const std::int32_t cellX = sprite.Box.Left + part.Left - on.Left;
    const std::int32_t cellY = sprite.Row + sprite.Box.Top + part.Top - on.Top;
    MaskedBlt(target, part.Left, part.Top, part.Right - part.Left, part.Bottom - part.Top, sheet,
              MaskColumn + cellX, cellY, PictureColumn + cellX, cellY);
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
