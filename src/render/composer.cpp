#include "render/composer.hpp"

namespace platterun {

namespace {

// The mask turns the sprite's area white, then the picture's colours are ANDed into it; only the
// opaque box is touched, since the rest of the cell leaves the frame as it is.
void DrawSprite(TRaster& target, const TRaster& sheet, std::int32_t row, const TRect& box,
                std::int32_t x, std::int32_t y) {
    MaskedBlt(target, x + box.Left, y + box.Top, box.Right - box.Left, box.Bottom - box.Top, sheet,
              MaskColumn + box.Left, row + box.Top, PictureColumn + box.Left, row + box.Top);
}

void DrawScene(const TGame& game, const TArt& art, TRaster& target) {
    BitBlt(target, 0, 0, FieldSize, FieldSize, art.Background, 0, 0, TRop::Copy);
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

void DrawSprites(const TGame& game, const TArt& art, TRaster& target) {
    DrawSprite(target, art.Sheet, PlayerRow, art.Boxes.Player, game.PlayerX, game.PlayerY);
    for (const TDish& dish : game.Dishes) {
        DrawSprite(target, art.Sheet, DishRow(dish.Kind),
                   art.Boxes.Dishes[static_cast<std::size_t>(dish.Kind)], dish.X, dish.Y);
    }
}

void ComposeFrame(const TGame& game, const TArt& art, TCanvas& canvas) {
    switch (game.GameState) {
    case gsTitle:
        // The fill is opaque whatever brush the game-over screen left behind.
        canvas.SetBrushColor(White);
        canvas.FillRect({0, 0, FieldSize, FieldSize});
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
