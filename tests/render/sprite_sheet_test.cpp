/*
 * Checks the loaded sprite sheet pixel by pixel, then the two drawing steps that use it. The
 * fixture loads the sheet once into a shared pointer that the tests only read. Size, floor tile,
 * masks and plate colours are held against fixed rules and numbers; the background and masked-blit
 * tests take their expected pixels from the sheet itself, so they tell whether pixels are combined
 * rightly, not whether the art is right.
 */
#include <gtest/gtest.h>

#include "render/sprite_sheet.hpp"

namespace platterun {
namespace {

class SpriteSheet : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so a test that wrote to the sheet would change
    // what later ones see.
    static void SetUpTestSuite() { Sheet = new TRaster(LoadSheet()); }
    static void TearDownTestSuite() { delete Sheet; }
    static TRaster* Sheet;
};
TRaster* SpriteSheet::Sheet = nullptr;

// Inclusive on all four sides. The starting values are an inverted box, which is also the result
// for a cell without white pixels.
struct TBounds {
    std::int32_t Left = SpriteSize, Top = SpriteSize, Right = -1, Bottom = -1;
    bool operator==(const TBounds&) const = default;
};

TBounds WhiteBounds(const TRaster& sheet, std::int32_t x0, std::int32_t y0) {
    TBounds b;
    for (std::int32_t y = 0; y < SpriteSize; ++y) {
        for (std::int32_t x = 0; x < SpriteSize; ++x) {
            if (sheet.At(x0 + x, y0 + y) == White) {
                // The first white pixel replaces the inverted box: at (3, 5) it gives min(32, 3) =
                // 3 and max(-1, 3) = 3 across, so {3, 5, 3, 5}.
                b = {std::min(b.Left, x), std::min(b.Top, y), std::max(b.Right, x),
                     std::max(b.Bottom, y)};
            }
        }
    }
    return b;
}

TEST_F(SpriteSheet, HasTheSizeOfNineRowsOfTwoCells) {
    EXPECT_EQ(Sheet->Width(), 64);
    EXPECT_EQ(Sheet->Height(), 288);
}

TEST_F(SpriteSheet, FloorTileIsExact) {
    const TPixel cream = Rgb(255, 255, 239);
    const TPixel shade = Rgb(225, 225, 209);
    for (std::int32_t y = 0; y < SpriteSize; ++y) {
        for (std::int32_t x = 0; x < SpriteSize; ++x) {
            const std::int32_t u = x % 16;
            const std::int32_t v = y % 16;
            TPixel expected = cream;
            // White is tested before shade because the lines cross: at x = 16, y = 15, u is 0 and
            // v is 15, and the pixel is white. The pattern repeats every 16 pixels, twice each way
            // in a cell.
            if (v == 0 || u == 0) {
                expected = White;
            } else if (v == 15 || u == 15) {
                expected = shade;
            }
            ASSERT_EQ(Sheet->At(x, y), expected) << "at " << x << ", " << y;
        }
    }
}

TEST_F(SpriteSheet, EveryMaskIsBlackAndWhiteAndWhiteExactlyUnderItsPicture) {
    // Starts below the floor tile, whose own white lines would break the rule that a white picture
    // pixel is transparent.
    for (std::int32_t y = PlayerRow; y < SheetHeight; ++y) {
        for (std::int32_t x = 0; x < SpriteSize; ++x) {
            const TPixel mask = Sheet->At(MaskColumn + x, y);
            const TPixel picture = Sheet->At(PictureColumn + x, y);
            ASSERT_TRUE(mask == White || mask == Black) << "at " << x << ", " << y;
            ASSERT_EQ(mask == White, picture != White) << "at " << x << ", " << y;
        }
    }
}

TEST_F(SpriteSheet, UnusedCellsAreWhitePicturesWithBlackMasks) {
    for (std::int32_t y = 2 * SpriteSize; y < FirstDishRow; ++y) {
        for (std::int32_t x = 0; x < SpriteSize; ++x) {
            ASSERT_EQ(Sheet->At(PictureColumn + x, y), White);
            ASSERT_EQ(Sheet->At(MaskColumn + x, y), Black);
        }
    }
    // The box shows that white reaches all four edges of the floor's mask.
    EXPECT_EQ(WhiteBounds(*Sheet, MaskColumn, FloorRow), (TBounds{0, 0, 31, 31}));
}

TEST_F(SpriteSheet, SpritesFillTheirAreas) {
    EXPECT_EQ(WhiteBounds(*Sheet, MaskColumn, PlayerRow), (TBounds{1, 0, 29, 30}));
    for (std::int32_t kind = 0; kind < DishKinds; ++kind) {
        // Inclusive bounds, so a plate is 27 - 4 + 1 = 24 pixels wide and 28 - 4 + 1 = 25 high.
        EXPECT_EQ(WhiteBounds(*Sheet, MaskColumn, DishRow(kind)), (TBounds{4, 4, 27, 28}))
            << "kind " << kind;
    }
}

TEST_F(SpriteSheet, PlatesAreNearWhiteWithinAGreyRim) {
    // Darker than the plate's own shading and the floor's shade lines, so that a plate stands
    // out on the cream floor even at its natural size.
    constexpr std::uint32_t PlateShading = 236;
    constexpr std::uint32_t FloorShade = 225;
    for (std::int32_t kind = 0; kind < DishKinds; ++kind) {
        // One point each on the left, right and bottom edges of the box that SpritesFillTheirAreas
        // expects for a plate.
        for (const auto& [x, y] : {std::pair{4, 16}, std::pair{27, 16}, std::pair{16, 28}}) {
            const TPixel rim = Sheet->At(x, DishRow(kind) + y);
            EXPECT_TRUE(Red(rim) == Green(rim) && Green(rim) == Blue(rim))
                << "kind " << kind << " at " << x << ", " << y;
            EXPECT_LT(Red(rim), std::min(PlateShading, FloorShade))
                << "kind " << kind << " at " << x << ", " << y;
        }
        // Just inside the rim on the left, the plate's near-white, never the transparent white.
        EXPECT_EQ(Sheet->At(5, DishRow(kind) + 16), Rgb(250, 250, 250)) << "kind " << kind;
    }
}

TEST_F(SpriteSheet, BackgroundRepeatsTheTileOverTheField) {
    const TRaster background = BuildBackground(*Sheet);
    ASSERT_EQ(background.Width(), FieldSize);
    ASSERT_EQ(background.Height(), FieldSize);
    for (std::int32_t y = 0; y < FieldSize; ++y) {
        for (std::int32_t x = 0; x < FieldSize; ++x) {
            // The tile lies at the sheet's top left, so the remainder alone finds it: field x = 33
            // reads sheet x = 1.
            ASSERT_EQ(background.At(x, y), Sheet->At(x % SpriteSize, y % SpriteSize));
        }
    }
}

TEST_F(SpriteSheet, MaskThenPictureKeepsFloorOutsideAndPictureInside) {
    const TRaster background = BuildBackground(*Sheet);
    for (const std::int32_t row : {PlayerRow, DishRow(0), DishRow(1), DishRow(2), DishRow(3)}) {
        // Starts from the plain background for each sprite, so that pixels of the one before
        // cannot pass for this one's.
        TRaster frame = background;
        // Neither 40 nor 50 is a multiple of the 16-pixel floor pattern, so floor pixels taken
        // from the wrong offset would show.
        MaskedBlt(frame, 40, 50, SpriteSize, SpriteSize, *Sheet, MaskColumn, row, PictureColumn,
                  row);
        for (std::int32_t y = 0; y < SpriteSize; ++y) {
            for (std::int32_t x = 0; x < SpriteSize; ++x) {
                const bool opaque = Sheet->At(MaskColumn + x, row + y) == White;
                const TPixel expected =
                    opaque ? Sheet->At(PictureColumn + x, row + y) : background.At(40 + x, 50 + y);
                ASSERT_EQ(frame.At(40 + x, 50 + y), expected) << "row " << row;
            }
        }
    }
}

} // namespace
} // namespace platterun
