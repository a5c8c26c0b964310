#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <limits>

#include "art_fixture.hpp"

namespace platterun {
namespace {

// The p and y of "Push space key!" reach this many rows below the baseline at 12 pt.
constexpr std::int32_t HintDescenderRows = 3;

class Composer : public testing::ArtFixture {
  protected:
    TRaster Frame{FieldSize, FieldSize};
    TCanvas Canvas{Frame, *Face};

    TRaster Compose(const TGame& game) {
        ComposeFrame(game, Art(), Canvas);
        return Frame;
    }
};

TGame Scene(TGameState state, std::vector<TDish> dishes) {
    TGame game;
    game.GameState = state;
    game.PlayerX = PlayerStart;
    game.PlayerY = PlayerStart;
    game.Dishes = std::move(dishes);
    return game;
}

// Pixels of the sprite at (x, y) whose mask is white: where the sprite shows.
bool Covers(const TRaster& sheet, std::int32_t row, std::int32_t x, std::int32_t y, std::int32_t px,
            std::int32_t py) {
    const std::int32_t u = px - x;
    const std::int32_t v = py - y;
    return u >= 0 && u < SpriteSize && v >= 0 && v < SpriteSize &&
           sheet.At(MaskColumn + u, row + v) == White;
}

// The floor is put back from the rows of its first tile's height and must show exactly what the
// whole floor holds there: the field, blocks within a tile's rows and across them, a block clipped
// at the field's edges, an empty one; and over a floor whose rows do not repeat, which is read as
// it is.
TEST_F(Composer, FloorPutBackShowsWhatTheWholeFloorHoldsThere) {
    TRaster uneven = *Background;
    uneven.Set(3, 100, Rgb(1, 2, 3));
    const TArt unevenArt = MakeArt(*Sheet, uneven);
    EXPECT_EQ(Art().FloorPeriod, SpriteSize);
    EXPECT_EQ(unevenArt.FloorPeriod, FieldSize);
    for (const TArt* art : {&Art(), &unevenArt}) {
        for (const TRect& rect :
             {FieldRect, TRect{5, 7, 29, 31}, TRect{40, 20, 90, 75}, TRect{100, 31, 101, 33},
              TRect{0, 64, FieldSize, 96}, TRect{-10, -40, 30, 500}, TRect{470, 450, 520, 490},
              TRect{3, 3, 3, 40}}) {
            TRaster expected(FieldSize, FieldSize);
            const TRect part = Intersection(rect, FieldRect);
            for (std::int32_t y = part.Top; y < part.Bottom; ++y) {
                for (std::int32_t x = part.Left; x < part.Right; ++x) {
                    expected.Set(x, y, art->Background.At(x, y));
                }
            }
            TRaster drawn(FieldSize, FieldSize);
            DrawFloor(drawn, rect, *art);
            ASSERT_EQ(drawn, expected)
                << "floor period " << art->FloorPeriod << ", block at " << rect.Left << ", "
                << rect.Top << " to " << rect.Right << ", " << rect.Bottom;
        }
    }
}

TEST_F(Composer, FirstFrameOfAGameIsFloorAndPlayerOnly) {
    const TGame game = Scene(gsPlaying, {{-32, -32, 1, 1, 0}});
    const TRaster frame = Compose(game);
    for (std::int32_t y = 0; y < FieldSize; ++y) {
        for (std::int32_t x = 0; x < FieldSize; ++x) {
            const TPixel expected = Covers(*Sheet, PlayerRow, PlayerStart, PlayerStart, x, y)
                                        ? Sheet->At(x - PlayerStart, PlayerRow + y - PlayerStart)
                                        : Background->At(x, y);
            ASSERT_EQ(frame.At(x, y), expected) << "at " << x << ", " << y;
        }
    }
}

TEST_F(Composer, PlatesCoverThePlayerAndLaterPlatesCoverEarlierOnes) {
    const TGame game = Scene(gsPlaying, {{PlayerStart + 8, PlayerStart, 1, 1, 0},
                                         {PlayerStart + 16, PlayerStart + 4, 1, 1, 3}});
    const TRaster frame = Compose(game);
    const std::int32_t y = PlayerStart + 16;
    for (std::int32_t x = PlayerStart; x < PlayerStart + 48; ++x) {
        if (Covers(*Sheet, DishRow(3), PlayerStart + 16, PlayerStart + 4, x, y)) {
            EXPECT_EQ(frame.At(x, y), Sheet->At(x - PlayerStart - 16, DishRow(3) + 12));
        } else if (Covers(*Sheet, DishRow(0), PlayerStart + 8, PlayerStart, x, y)) {
            EXPECT_EQ(frame.At(x, y), Sheet->At(x - PlayerStart - 8, DishRow(0) + 16));
        }
    }
}

TEST_F(Composer, PlatesAtTheEdgesShowOnlyTheirInsidePart) {
    // A plate's disc spans columns 4 ... 27: at x = -20 only columns 20 ... 27 reach the field.
    const TRaster frame = Compose(Scene(gsPlaying, {{-20, 100, 1, 1, 2}, {470, 300, 1, 1, 2}}));
    for (std::int32_t x = 0; x < 12; ++x) {
        EXPECT_EQ(frame.At(x, 116), Covers(*Sheet, DishRow(2), -20, 100, x, 116)
                                        ? Sheet->At(x + 20, DishRow(2) + 16)
                                        : Background->At(x, 116));
    }
    for (std::int32_t x = 470; x < FieldSize; ++x) {
        EXPECT_EQ(frame.At(x, 316), Covers(*Sheet, DishRow(2), 470, 300, x, 316)
                                        ? Sheet->At(x - 470, DishRow(2) + 16)
                                        : Background->At(x, 316));
    }
    EXPECT_NE(frame.At(475, 316), Background->At(475, 316));
    EXPECT_EQ(frame.At(12, 116), Background->At(12, 116));
}

TEST_F(Composer, SameStateGivesSamePixelsAndStateIsUntouched) {
    const TGame game = Scene(gsGameOver, {{200, 200, 40, 40, 1}, {-10, 30, -40, 40, 2}});
    const TGame before = game;
    const TRaster first = Compose(game);
    const TRaster second = Compose(game);
    EXPECT_EQ(first, second);
    EXPECT_EQ(game, before);
}

TEST_F(Composer, TitleScreenIsWhiteWithTwoCentredBlackTexts) {
    const TRaster frame = Compose(Scene(gsTitle, {}));
    // Ink of each text: its columns and rows of non-white pixels.
    struct TInk {
        std::int32_t Left = FieldSize, Right = -1, Top = FieldSize, Bottom = -1;
    } large, small;
    for (std::int32_t y = 0; y < FieldSize; ++y) {
        for (std::int32_t x = 0; x < FieldSize; ++x) {
            const TPixel p = frame.At(x, y);
            if (p == White) {
                continue;
            }
            ASSERT_TRUE(Red(p) == Green(p) && Green(p) == Blue(p)) << "grey ink only";
            TInk& ink = y < SmallTextTop ? large : small;
            ink = {std::min(ink.Left, x), std::max(ink.Right, x), std::min(ink.Top, y),
                   std::max(ink.Bottom, y)};
        }
    }
    EXPECT_GE(large.Top, LargeTextTop);
    EXPECT_LT(large.Bottom, SmallTextTop);
    EXPECT_GE(small.Top, SmallTextTop);
    EXPECT_LT(small.Bottom, SmallTextTop + 20);
    // Ink is centred on x = 240 within a few pixels of side bearing.
    EXPECT_NEAR((large.Left + large.Right) / 2.0, TextCentreX, 3.0);
    EXPECT_NEAR((small.Left + small.Right) / 2.0, TextCentreX, 3.0);
    // "Platterun" stands on its baseline; the p and y of the hint hang three rows below theirs.
    const TCoverage& title = Face->Text(TitleText, LargeTextSize);
    const TCoverage& hint = Face->Text(HintText, SmallTextSize);
    EXPECT_EQ(large.Bottom, LargeTextTop + title.Baseline - 1);
    EXPECT_EQ(small.Bottom, SmallTextTop + hint.Baseline + HintDescenderRows - 1);
}

// One text of a screen, and its line box in IPAPGothic (2048 units to the em, Windows ascent
// 1802 and descent 401), the face the tests find installed.
struct TTextCase {
    const char* Name;
    TGameState Screen;
    std::string_view Text;
    int Size;
    std::int32_t Top;
    std::int32_t Ascent;
    std::int32_t Descent;
};

class TextCells : public Composer, public ::testing::WithParamInterface<TTextCase> {};

// The box of the pixels the glyphs of a text cover, relative to its cell's top-left corner, as
// FreeType renders them glyph by glyph with the pen moving by whole advance widths: what the
// cell must hold whole.
TRect GlyphInk(const TFontFile& file, std::string_view text, int size, std::int32_t baseline) {
    constexpr FT_Pos SubPixels = 64;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    TRect ink{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(),
              std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Face(library, file.Path.c_str(), file.Index, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(EmPixels(size))) != 0) {
        ADD_FAILURE() << "FreeType cannot open " << file.Path;
        FT_Done_FreeType(library);
        return {};
    }
    FT_Pos pen = 0;
    for (const char32_t point : DecodeUtf8(text)) {
        if (FT_Load_Char(face, point, FT_LOAD_NO_BITMAP | FT_LOAD_RENDER) != 0) {
            ADD_FAILURE() << "FreeType cannot draw U+" << std::hex << static_cast<int>(point);
            break;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const auto left =
            static_cast<std::int32_t>((pen + SubPixels / 2) / SubPixels) + face->glyph->bitmap_left;
        const std::int32_t top = baseline - face->glyph->bitmap_top;
        for (std::int32_t row = 0; row < static_cast<std::int32_t>(bitmap.rows); ++row) {
            for (std::int32_t col = 0; col < static_cast<std::int32_t>(bitmap.width); ++col) {
                if (bitmap.buffer[row * bitmap.pitch + col] != 0) {
                    ink = {std::min(ink.Left, left + col), std::min(ink.Top, top + row),
                           std::max(ink.Right, left + col + 1),
                           std::max(ink.Bottom, top + row + 1)};
                }
            }
        }
        pen += face->glyph->advance.x;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ink;
}

std::uint32_t Mix(std::uint32_t under, std::uint32_t alpha) {
    return (under * (255 - alpha) + 127) / 255;
}

TEST_P(TextCells, HoldTheWholeRenderingAtTheirPlace) {
    const TTextCase& c = GetParam();
    const TCoverage& cell = Face->Text(c.Text, c.Size);
    EXPECT_EQ(cell.Baseline, c.Ascent);
    EXPECT_EQ(cell.Height, c.Ascent + c.Descent);

    // Nothing of the glyphs falls outside the cell, and the cell keeps all of it.
    const TRect ink = GlyphInk(FindJapaneseFont(GameTexts), c.Text, c.Size, cell.Baseline);
    EXPECT_GE(ink.Left, 0);
    EXPECT_GE(ink.Top, 0);
    EXPECT_LE(ink.Right, cell.Width);
    EXPECT_LE(ink.Bottom, cell.Height);
    TRect kept{cell.Width, cell.Height, 0, 0};
    for (std::int32_t y = 0; y < cell.Height; ++y) {
        for (std::int32_t x = 0; x < cell.Width; ++x) {
            if (cell.Alpha[static_cast<std::size_t>(y * cell.Width + x)] != 0) {
                kept = {std::min(kept.Left, x), std::min(kept.Top, y), std::max(kept.Right, x + 1),
                        std::max(kept.Bottom, y + 1)};
            }
        }
    }
    EXPECT_EQ(kept, ink);

    // The cell's top-left corner is at (240 - w div 2, top): the frame there is the screen
    // without its texts, darkened by the cell's coverage, and untouched just around it.
    TRaster under(FieldSize, FieldSize);
    if (c.Screen == gsGameOver) {
        TCanvas sceneCanvas(under, *Face);
        TGame scene;
        scene.GameState = gsPlaying;
        scene.PlayerX = PlayerStart;
        scene.PlayerY = PlayerStart;
        ComposeFrame(scene, Art(), sceneCanvas);
    }
    TGame game;
    game.GameState = c.Screen;
    game.PlayerX = PlayerStart;
    game.PlayerY = PlayerStart;
    ComposeFrame(game, Art(), Canvas);
    const std::int32_t left = TextCentreX - cell.Width / 2;
    EXPECT_LE(std::abs(2 * left + cell.Width - FieldSize), 1) << "centred on x = 240";
    constexpr std::int32_t Around = 2;
    for (std::int32_t y = c.Top - Around; y < c.Top + cell.Height + Around; ++y) {
        for (std::int32_t x = left - Around; x < left + cell.Width + Around; ++x) {
            const bool inside =
                x >= left && x < left + cell.Width && y >= c.Top && y < c.Top + cell.Height;
            const std::uint32_t alpha =
                inside ? cell.Alpha[static_cast<std::size_t>((y - c.Top) * cell.Width + x - left)]
                       : 0;
            const TPixel p = under.At(x, y);
            ASSERT_EQ(Frame.At(x, y),
                      Rgb(Mix(Red(p), alpha), Mix(Green(p), alpha), Mix(Blue(p), alpha)))
                << "at " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TextCells,
    ::testing::Values(
        TTextCase{"Title", gsTitle, TitleText, LargeTextSize, LargeTextTop, 28, 6},
        TTextCase{"TitleHint", gsTitle, HintText, SmallTextSize, SmallTextTop, 14, 3},
        TTextCase{"Message", gsGameOver, GameOverText, LargeTextSize, LargeTextTop, 28, 6},
        TTextCase{"GameOverHint", gsGameOver, HintText, SmallTextSize, SmallTextTop, 14, 3}),
    [](const ::testing::TestParamInfo<TTextCase>& c) { return std::string(c.param.Name); });

TEST_F(Composer, TextCellsStartAtTheCentredCorner) {
    Canvas.SetFontSize(LargeTextSize);
    const std::int32_t w = Canvas.TextWidth(TitleText);
    const TCoverage& cell = Face->Text(TitleText, LargeTextSize);
    EXPECT_EQ(cell.Width, w);
    // A 24 pt line box at 96 dpi: a 32 px em plus the face's leading.
    EXPECT_GE(cell.Height, 32);
    EXPECT_LE(cell.Height, 48);
    Canvas.SetBrushColor(Rgb(10, 20, 30));
    Canvas.TextOut(5, 6, TitleText);
    EXPECT_EQ(Frame.At(5, 6), Rgb(10, 20, 30));
    EXPECT_EQ(Frame.At(5 + w - 1, 6 + cell.Height - 1), Rgb(10, 20, 30));
    EXPECT_EQ(Frame.At(5 + w, 6), White);
    EXPECT_EQ(Frame.At(4, 6), White);
    EXPECT_EQ(Frame.At(5, 6 + cell.Height), White);
}

TEST(TextSize, PointsBecomeAWholePixelEmAt96Dpi) {
    EXPECT_EQ(EmPixels(LargeTextSize), 32);
    EXPECT_EQ(EmPixels(SmallTextSize), 16);
    EXPECT_EQ(EmPixels(10), 13); // 13.33
    EXPECT_EQ(EmPixels(11), 15); // 14.67
    EXPECT_EQ(EmPixels(48), 64);
}

TEST_F(Composer, ACharacterTheFaceLacksNamesTheFontPackage) {
    // The last code point of Unicode's private use planes: no face of the game draws it.
    try {
        Face->Text("Platterun\xF4\x8F\xBF\xBD", SmallTextSize);
        FAIL() << "a missing character was drawn";
    } catch (const TFontError& error) {
        EXPECT_NE(std::string(error.what()).find(FontPackage), std::string::npos) << error.what();
    }
}

TEST_F(Composer, GameOverDrawsLettersWithoutABox) {
    const TGame game = Scene(gsGameOver, {{180, 190, 40, 40, 1}, {300, 236, 40, 40, 3}});
    TGame playing = game;
    playing.GameState = gsPlaying;
    const TRaster scene = Compose(playing);
    const TRaster frame = Compose(game);
    const TCoverage& large = Face->Text(GameOverText, LargeTextSize);
    const TCoverage& small = Face->Text(HintText, SmallTextSize);
    const std::int32_t largeLeft = TextCentreX - large.Width / 2;
    const std::int32_t smallLeft = TextCentreX - small.Width / 2;
    std::int64_t inked = 0;
    for (std::int32_t y = 0; y < FieldSize; ++y) {
        for (std::int32_t x = 0; x < FieldSize; ++x) {
            std::uint8_t alpha = 0;
            if (x >= largeLeft && x < largeLeft + large.Width && y >= LargeTextTop &&
                y < LargeTextTop + large.Height) {
                alpha = large.Alpha[static_cast<std::size_t>((y - LargeTextTop) * large.Width + x -
                                                             largeLeft)];
            }
            if (x >= smallLeft && x < smallLeft + small.Width && y >= SmallTextTop &&
                y < SmallTextTop + small.Height) {
                alpha = std::max(alpha, small.Alpha[static_cast<std::size_t>(
                                            (y - SmallTextTop) * small.Width + x - smallLeft)]);
            }
            if (alpha == 0) {
                ASSERT_EQ(frame.At(x, y), scene.At(x, y)) << "at " << x << ", " << y;
            } else if (alpha == 255) {
                ASSERT_EQ(frame.At(x, y), Black) << "at " << x << ", " << y;
                ++inked;
            }
        }
    }
    EXPECT_GT(inked, 200);
}

TEST_F(Composer, TitleAfterGameOverIsPlainWhiteWithItsTexts) {
    const TRaster fresh = Compose(Scene(gsTitle, {}));
    Compose(Scene(gsGameOver, {{100, 100, 1, 1, 0}}));
    const TRaster after = Compose(Scene(gsTitle, {{100, 100, 1, 1, 0}}));
    EXPECT_EQ(after, fresh);
}

} // namespace
} // namespace platterun
