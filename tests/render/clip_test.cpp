/*
 * Checks that drawing is cut off correctly at raster edges, by comparing the fast operations with
 * a simpler way to get the same picture. Block copies, masked sprites and fills are repeated pixel
 * by pixel with a bounds test on a copy of the target. Text has no such simple model, so it is
 * also drawn on a raster with wide margins and the matching part is cut out. The generators have
 * fixed seeds, so a failing trial number can be reproduced.
 */
#include <gtest/gtest.h>

#include "art_fixture.hpp"
#include "game/random.hpp"
#include "render/canvas.hpp"
#include "render/raster.hpp"

namespace platterun {
namespace {

constexpr int Trials = 3000;

// Every pixel its own value, so that a pixel taken from the wrong place shows.
TRaster Numbered(std::int32_t width, std::int32_t height, std::uint32_t seed) {
    TRaster raster(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            // Column and row go into separate colour channels, and the sizes used here are at most
            // 120, so no two pixels of a raster are alike. The seed separates source from target
            // even at equal coordinates.
            raster.Set(
                x, y,
                Rgb(seed & 0xFFU, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)));
        }
    }
    return raster;
}

bool Inside(const TRaster& raster, std::int32_t x, std::int32_t y) {
    return x >= 0 && y >= 0 && x < raster.Width() && y < raster.Height();
}

// Block operations placed anywhere, partly or wholly outside either raster, against the same
// operations done pixel by pixel with a bounds test each.
class Clipping : public ::testing::Test {
  protected:
    // Both ends are included: Any(1, 40) is 1 plus a draw from 0 to 39. High must not be below
    // low, or the bound passed on would be zero or less.
    std::int32_t Any(std::int32_t low, std::int32_t high) {
        return low + Random.RandomBelow(high - low + 1);
    }
    // GoogleTest builds a new fixture for each test, so each starts from the same seed whichever
    // tests ran before it.
    TRandomGenerator Random{4242};
};

TEST_F(Clipping, BlockTransfersTouchOnlyPixelsInsideBothRasters) {
    for (int trial = 0; trial < Trials; ++trial) {
        TRaster dst = Numbered(Any(1, 40), Any(1, 40), 1);
        const TRaster src = Numbered(Any(1, 40), Any(1, 40), 2);
        // Offsets reach beyond the largest raster on both sides, so some blocks miss entirely.
        // Widths and heights from -5 to 0 must draw nothing, just as the reference loops then run
        // zero times.
        const std::int32_t x = Any(-50, 50), y = Any(-50, 50), w = Any(-5, 50), h = Any(-5, 50);
        const std::int32_t sx = Any(-50, 50), sy = Any(-50, 50);
        TRaster expected = dst;
        for (std::int32_t j = 0; j < h; ++j) {
            for (std::int32_t i = 0; i < w; ++i) {
                if (Inside(dst, x + i, y + j) && Inside(src, sx + i, sy + j)) {
                    // Cutting the target must shift the source by the same amount. With x = -3, w
                    // = 5 and sx = 0, columns 0 and 1 of the target come from source columns 3 and
                    // 4.
                    expected.Set(x + i, y + j, src.At(sx + i, sy + j));
                }
            }
        }
        BitBlt(dst, x, y, w, h, src, sx, sy);
        ASSERT_TRUE(dst == expected) << "trial " << trial;
    }
}

TEST_F(Clipping, SpritesTouchOnlyPixelsInsideTheTargetAndBothSourceBlocks) {
    for (int trial = 0; trial < Trials; ++trial) {
        TRaster dst = Numbered(Any(1, 40), Any(1, 40), 3);
        const TRaster src = Numbered(Any(1, 40), Any(1, 40), 4);
        const std::int32_t x = Any(-50, 50), y = Any(-50, 50), w = Any(-5, 50), h = Any(-5, 50);
        const std::int32_t mx = Any(-50, 50), my = Any(-50, 50);
        const std::int32_t px = Any(-50, 50), py = Any(-50, 50);
        TRaster expected = dst;
        for (std::int32_t j = 0; j < h; ++j) {
            for (std::int32_t i = 0; i < w; ++i) {
                if (Inside(dst, x + i, y + j) && Inside(src, mx + i, my + j) &&
                    Inside(src, px + i, py + j)) {
                    // The mask is ORed in first and the picture ANDed after. White mask bits give
                    // the picture's bits; black mask bits under white picture bits keep the
                    // target. A pixel is skipped when either source block lacks it, even if the
                    // other has it.
                    expected.Set(x + i, y + j,
                                 (expected.At(x + i, y + j) | src.At(mx + i, my + j)) &
                                     src.At(px + i, py + j));
                }
            }
        }
        MaskedBlt(dst, x, y, w, h, src, mx, my, px, py);
        ASSERT_TRUE(dst == expected) << "trial " << trial;
    }
}

TEST_F(Clipping, FillsTouchOnlyPixelsInsideTheRaster) {
    for (int trial = 0; trial < Trials; ++trial) {
        TRaster dst = Numbered(Any(1, 40), Any(1, 40), 5);
        // The four edges are drawn independently, so many rectangles are inverted or empty and
        // must fill nothing.
        const TRect rect{Any(-50, 50), Any(-50, 50), Any(-50, 50), Any(-50, 50)};
        TRaster expected = dst;
        for (std::int32_t y = rect.Top; y < rect.Bottom; ++y) {
            for (std::int32_t x = rect.Left; x < rect.Right; ++x) {
                if (Inside(dst, x, y)) {
                    expected.Set(x, y, Black);
                }
            }
        }
        FillRect(dst, rect, Black);
        ASSERT_TRUE(dst == expected) << "trial " << trial;
    }
}

class TextClipping : public testing::ArtFixture {};

// Text drawn partly off a small raster shows exactly the part a large raster shows there.
TEST_F(TextClipping, ShowsThePartOfTheTextInsideTheRaster) {
    constexpr std::int32_t Margin = 400;
    TRandomGenerator random(77);
    for (int trial = 0; trial < 300; ++trial) {
        const std::int32_t width = 1 + random.RandomBelow(120);
        const std::int32_t height = 1 + random.RandomBelow(60);
        const std::int32_t x = random.RandomBelow(2 * Margin) - Margin;
        const std::int32_t y = random.RandomBelow(Margin) - Margin / 2;
        const bool solid = random.RandomBelow(2) == 0;
        TRaster small = Numbered(width, height, 6);
        // The margin is as wide as the largest offset to the left, so the text's starting point is
        // inside this raster in every trial.
        TRaster large(width + 2 * Margin, height + 2 * Margin);
        // The small raster's pixels go into the middle before any text is drawn, so both drawings
        // start from the same background.
        BitBlt(large, Margin, Margin, width, height, small, 0, 0);
        for (TRaster* target : {&small, &large}) {
            const std::int32_t shift = target == &large ? Margin : 0;
            TCanvas canvas(*target, *Face);
            canvas.SetFontSize(24);
            canvas.SetFontColor(Rgb(200, 10, 10));
            // Trials without this call keep the brush a new canvas starts with, so both ways of
            // treating the background behind the letters are clipped.
            if (!solid) {
                canvas.ClearBrush();
            }
            canvas.TextOut(x + shift, y + shift, "オーダー通しまーす");
        }
        TRaster crop(width, height);
        // Takes back the area the small raster stands for; text that ran into the margins is left
        // out.
        BitBlt(crop, 0, 0, width, height, large, Margin, Margin);
        ASSERT_TRUE(small == crop) << "trial " << trial << " at " << x << ", " << y;
    }
}

} // namespace
} // namespace platterun
