#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "game/constants.hpp"
#include "render/raster.hpp"

namespace platterun {
namespace {

// A 32 x 32 source whose pixel values name their own column and row.
TRaster NumberedBlock() {
    TRaster block(32, 32);
    for (std::int32_t y = 0; y < 32; ++y) {
        for (std::int32_t x = 0; x < 32; ++x) {
            block.Set(x, y, Rgb(1, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)));
        }
    }
    return block;
}

struct ClipCase {
    const char* Name;
    std::int32_t X, Y;
    // The part of the destination that the block must cover, right and bottom exclusive.
    TRect Covered;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.Name;
}

class BlockClipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(BlockClipping, CopiesExactlyThePartInsideTheField) {
    const ClipCase& c = GetParam();
    const TRaster block = NumberedBlock();
    TRaster field(480, 480);
    BitBlt(field, c.X, c.Y, 32, 32, block, 0, 0);
    std::int64_t covered = 0;
    for (std::int32_t y = 0; y < 480; ++y) {
        for (std::int32_t x = 0; x < 480; ++x) {
            const bool inside = x >= c.Covered.Left && x < c.Covered.Right && y >= c.Covered.Top &&
                                y < c.Covered.Bottom;
            const TPixel expected = inside ? block.At(x - c.X, y - c.Y) : White;
            ASSERT_EQ(field.At(x, y), expected) << "at " << x << ", " << y;
            covered += inside ? 1 : 0;
        }
    }
    EXPECT_EQ(covered, static_cast<std::int64_t>(c.Covered.Right - c.Covered.Left) *
                           (c.Covered.Bottom - c.Covered.Top) * (c.Covered.Right > c.Covered.Left));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, BlockClipping,
    ::testing::Values(ClipCase{"Inside", 100, 200, {100, 200, 132, 232}},
                      ClipCase{"LeftEdgeShowsRight12Columns", -20, 100, {0, 100, 12, 132}},
                      ClipCase{"RightEdgeShowsLeft10Columns", 470, 100, {470, 100, 480, 132}},
                      ClipCase{"TopEdge", 100, -31, {100, 0, 132, 1}},
                      ClipCase{"BottomEdge", 100, 479, {100, 479, 132, 480}},
                      ClipCase{"TopLeftCorner", -5, -7, {0, 0, 27, 25}},
                      ClipCase{"BottomRightCorner", 460, 470, {460, 470, 480, 480}},
                      ClipCase{"WhollyLeft", -32, 100, {0, 0, 0, 0}},
                      ClipCase{"WhollyRight", 480, 100, {0, 0, 0, 0}},
                      ClipCase{"WhollyAbove", 100, -1000, {0, 0, 0, 0}},
                      ClipCase{"FarOutside", 100000, -100000, {0, 0, 0, 0}}),
    [](const auto& test) { return test.param.Name; });

// A sheet-like source: a mask column of black and white, a picture column of colours.
TRaster MaskAndPicture() {
    TRaster src(64, 32);
    for (std::int32_t y = 0; y < 32; ++y) {
        for (std::int32_t x = 0; x < 32; ++x) {
            const bool opaque = (x * 7 + y * 3) % 5 != 0;
            src.Set(32 + x, y, opaque ? White : Black);
            src.Set(x, y,
                    opaque ? Rgb(static_cast<std::uint32_t>(x * 8), 100,
                                 static_cast<std::uint32_t>(y * 8))
                           : White);
        }
    }
    return src;
}

// The mask ORed in, then the picture ANDed, on each channel: where the mask is white the picture
// shows, where it is black the floor does.
TEST(RasterOps, MaskedBltShowsThePictureWhereTheMaskIsWhite) {
    const TRaster src = MaskAndPicture();
    const TRaster floor = NumberedBlock();
    for (const auto& [x, y, w, h] : {std::tuple{0, 0, 32, 32},
                                     {-20, 3, 32, 32},
                                     {10, -31, 32, 32},
                                     {20, 25, 32, 32},
                                     {4, 4, 24, 25},
                                     {-40, 0, 32, 32},
                                     {3, 2, 0, 5}}) {
        TRaster expected = floor;
        for (std::int32_t j = std::max(0, -y); j < std::min(h, 32 - y); ++j) {
            for (std::int32_t i = std::max(0, -x); i < std::min(w, 32 - x); ++i) {
                const bool opaque = src.At(32 + i, j) == White;
                expected.Set(x + i, y + j, opaque ? src.At(i, j) : floor.At(x + i, y + j));
            }
        }
        TRaster drawn = floor;
        MaskedBlt(drawn, x, y, w, h, src, 32, 0, 0, 0);
        EXPECT_EQ(drawn, expected) << "at " << x << ", " << y;
    }
}

// Sprites are drawn a vector of pixels at a time, the last vector of a row ending at the row's
// end, and rows as wide as a sprite's are drawn by a fixed set of vectors for each width. Every
// width from one pixel to past a sprite's, at every start within the widest vector, in a raster
// laid over a wider buffer: each pixel of the block takes (dst | mask) & picture, its own mask and
// picture, and nothing around the block changes, the margins beyond the rows' ends least of all.
TEST(RasterOps, MaskedBltEndsEachRowAtItsLastPixelAtAnyWidthAndStart) {
    constexpr std::int32_t Height = 3;
    constexpr std::int32_t Widest = SpriteSize + 8 + 1;
    constexpr std::int32_t Starts = 8;
    constexpr std::int32_t Side = Starts + Widest + 4;
    constexpr std::int32_t Pitch = Side + 5;
    constexpr TPixel Margin = Rgb(9, 8, 7);
    // Masks that are neither all white nor all black, so that a pixel read from its neighbour's
    // mask or picture shows.
    TRaster src(2 * Widest, Height);
    for (std::int32_t y = 0; y < Height; ++y) {
        for (std::int32_t x = 0; x < Widest; ++x) {
            const auto u = static_cast<std::uint32_t>(x);
            const auto v = static_cast<std::uint32_t>(y);
            src.Set(x, y, Rgb(0xF0U | u, 0x0FU | (v << 4U), 0xAAU ^ u));
            src.Set(Widest + x, y,
                    Rgb((u * 13U) & 0xFFU, 0x33U ^ (v * 7U), (u + v) % 2 == 0 ? 0xFFU : 0));
        }
    }
    for (std::int32_t width = 1; width <= Widest; ++width) {
        for (std::int32_t start = 0; start < Starts; ++start) {
            std::vector<TPixel> buffer(static_cast<std::size_t>(Pitch * (Height + 2)), Margin);
            TRaster over = TRaster::Over(buffer.data() + Pitch, Side, Height, Pitch);
            for (std::int32_t y = 0; y < Height; ++y) {
                for (std::int32_t x = 0; x < Side; ++x) {
                    over.Set(x, y, Rgb(static_cast<std::uint32_t>(x), 0x5AU, 0xC3U));
                }
            }
            std::vector<TPixel> expected = buffer;
            for (std::int32_t y = 0; y < Height; ++y) {
                for (std::int32_t i = 0; i < width; ++i) {
                    TPixel& pixel = expected[static_cast<std::size_t>((y + 1) * Pitch + start + i)];
                    pixel = (pixel | src.At(Widest + i, y)) & src.At(i, y);
                }
            }
            MaskedBlt(over, start, 0, width, Height, src, Widest, 0, 0, 0);
            ASSERT_EQ(buffer, expected) << width << " pixels wide from column " << start;
        }
    }
}

TEST(RasterOps, SourceOutsideItsRasterIsSkippedToo) {
    const TRaster block = NumberedBlock();
    TRaster dst(64, 64);
    BitBlt(dst, 0, 0, 32, 32, block, 20, 0);
    EXPECT_EQ(dst.At(11, 0), block.At(31, 0));
    EXPECT_EQ(dst.At(12, 0), White);
}

TEST(RasterOps, FillIsClippedAndEmptyRectanglesFillNothing) {
    TRaster dst(10, 10);
    FillRect(dst, {-5, -5, 3, 2}, Black);
    FillRect(dst, {8, 8, 6, 20}, Black);
    for (std::int32_t y = 0; y < 10; ++y) {
        for (std::int32_t x = 0; x < 10; ++x) {
            EXPECT_EQ(dst.At(x, y), x < 3 && y < 2 ? Black : White);
        }
    }
}

TEST(RasterOps, NewRasterIsWhite) {
    const TRaster raster(3, 2);
    for (std::int32_t y = 0; y < raster.Height(); ++y) {
        for (std::int32_t x = 0; x < raster.Width(); ++x) {
            EXPECT_EQ(raster.At(x, y), White);
        }
    }
}

// Rasters of every size, and their copies, start on a page, so copies between them run at full
// speed whatever the heap did before.
TEST(RasterOps, PixelsStartOnAPage) {
    std::vector<TRaster> rasters;
    for (const std::int32_t side : {1, 7, 32, 480, 481}) {
        rasters.emplace_back(side, side);
        rasters.push_back(rasters.back());
    }
    for (const TRaster& raster : rasters) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(raster.Row(0)) % PageBytes, 0U)
            << raster.Width() << " x " << raster.Height();
    }
}

// A raster laid over a wider buffer (a window's, with margins) draws what an owned raster draws,
// row by row at its pitch, and leaves the memory around it alone; its copies lie over it too.
TEST(RasterOps, ARasterOverMemoryDrawsAsAnOwnedOneAndStaysInside) {
    constexpr std::int32_t Side = 40;
    constexpr std::int32_t Pitch = 57;
    constexpr std::int32_t Left = 5;
    constexpr std::int32_t Top = 3;
    constexpr TPixel Margin = Rgb(9, 8, 7);
    std::vector<TPixel> buffer(static_cast<std::size_t>(Pitch * (Side + 2 * Top)), Margin);
    TRaster over = TRaster::Over(buffer.data() + Top * Pitch + Left, Side, Side, Pitch);
    TRaster owned(Side, Side);
    const TRaster block = NumberedBlock();
    TRaster rows(Side, 6);
    FillRect(rows, {0, 0, Side, 3}, Rgb(1, 2, 3));
    for (TRaster* r : {&over, &owned}) {
        FillRect(*r, r->Bounds(), White);
        // Whole rows, which an owned raster copies in one go, a block cut at the edges, a sprite.
        BitBlt(*r, 0, 4, Side, 6, rows, 0, 0);
        BitBlt(*r, -3, 12, 32, 32, block, 0, 0);
        MaskedBlt(*r, 20, 2, 16, 16, block, 0, 0, 0, 16);
        FillRect(*r, {30, 30, 50, 50}, Black);
    }
    EXPECT_EQ(over, owned);
    EXPECT_EQ(TRaster(over), owned);
    EXPECT_EQ(TRaster(over).Row(0), over.Row(0));
    std::int32_t written = 0;
    for (std::int32_t y = 0; y < Side + 2 * Top; ++y) {
        for (std::int32_t x = 0; x < Pitch; ++x) {
            const bool inside = x >= Left && x < Left + Side && y >= Top && y < Top + Side;
            written += !inside && buffer[static_cast<std::size_t>(y * Pitch + x)] != Margin ? 1 : 0;
        }
    }
    EXPECT_EQ(written, 0) << "pixels outside the raster were written";
    TRaster copy(1, 1);
    copy = owned;
    EXPECT_EQ(copy, owned);
    EXPECT_NE(copy.Row(0), owned.Row(0));
}

} // namespace
} // namespace platterun
