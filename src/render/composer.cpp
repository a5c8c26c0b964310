#include "render/composer.hpp"

#include "render/sprite_sheet.hpp"

namespace platterun {

namespace {

// The mask turns the sprite's area white, then the picture's colours are ANDed into it.
void DrawSprite(TRaster& target, const TRaster& sheet, std::int32_t row, std::int32_t x,
                std::int32_t y) {
    BitBlt(target, x, y, SpriteSize, SpriteSize, sheet, MaskColumn, row, TRop::Or);
    BitBlt(target, x, y, SpriteSize, SpriteSize, sheet, PictureColumn, row, TRop::And);
}

void DrawScene(const TGame& game, const TArt& art, TRaster& target) {
    BitBlt(target, 0, 0, FieldSize, FieldSize, art.Background, 0, 0, TRop::Copy);
    DrawSprite(target, art.Sheet, PlayerRow, game.PlayerX, game.PlayerY);
    for (const TDish& dish : game.Dishes) {
        DrawSprite(target, art.Sheet, DishRow(dish.Kind), dish.X, dish.Y);
    }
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
