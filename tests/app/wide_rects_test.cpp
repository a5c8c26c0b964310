#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "app/present/wide_rects.hpp"
#include "game/random.hpp"

namespace platterun {
namespace {

struct JoinCase {
    const char* Name;
    std::vector<TRect> Given;
    TJoinCost Cost;
    std::vector<TRect> Expected;
};

void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.Name;
}

class JoinRectsCases : public testing::TestWithParam<JoinCase> {};

TEST_P(JoinRectsCases, JoinsWhatAddsLittleAndMeetsNothing) {
    std::vector<TRect> rects = GetParam().Given;
    JoinRects(rects, GetParam().Cost);
    EXPECT_EQ(rects, GetParam().Expected);
}

// Two runs of one row of tiles, 32 px apart: the gap is 32 x 32 = 1024 pixels.
const TRect LeftRun{0, 0, 64, 32};
const TRect RightRun{96, 0, 160, 32};

INSTANTIATE_TEST_SUITE_P(
    Cases, JoinRectsCases,
    testing::Values(
        JoinCase{"nothing", {}, {1000, 0}, {}}, JoinCase{"one", {LeftRun}, {}, {LeftRun}},
        JoinCase{"gap just allowed", {LeftRun, RightRun}, {1024, 0}, {{0, 0, 160, 32}}},
        JoinCase{"gap too wide", {LeftRun, RightRun}, {1023, 0}, {LeftRun, RightRun}},
        // Joined, the two send 32 rows instead of 64: the 32 rows saved pay for the gap.
        JoinCase{"rows saved pay", {LeftRun, RightRun}, {0, 32}, {{0, 0, 160, 32}}},
        JoinCase{"rows saved do not pay", {LeftRun, RightRun}, {0, 31}, {LeftRun, RightRun}},
        // One above the other saves no row.
        JoinCase{"no row saved",
                 {{0, 0, 32, 32}, {0, 40, 32, 72}},
                 {255, 1000},
                 {{0, 0, 32, 32}, {0, 40, 32, 72}}},
        JoinCase{
            "side by side cost nothing", {{0, 0, 32, 32}, {32, 0, 64, 32}}, {}, {{0, 0, 64, 32}}},
        // The hull of the first two would hold the third, which lies between them: the third
        // joins the second first, and the first joins them.
        JoinCase{"a third between",
                 {{0, 0, 32, 32}, {0, 64, 32, 96}, {8, 40, 24, 48}},
                 {1000, 0},
                 {{0, 0, 32, 96}}},
        // A row of tiles and the one below, each joined to what was kept before it.
        JoinCase{"rows of runs",
                 {LeftRun, RightRun, {0, 32, 64, 64}, {96, 32, 160, 64}},
                 {2048, 0},
                 {{0, 0, 160, 64}}}));

// Random tile runs, as frames give them: after joining, they still cover every pixel they
// covered, lie apart, and are no more; checked on a grid of tiles.
TEST(JoinRects, KeepsEveryPixelCoveredAndTheRectanglesApart) {
    constexpr std::int32_t Tiles = 15;
    constexpr std::int32_t Tile = 32;
    TRandomGenerator random(2024);
    for (int round = 0; round < 200; ++round) {
        std::vector<TRect> rects;
        for (std::int32_t row = 0; row < Tiles; ++row) {
            for (std::int32_t column = 0; column < Tiles;) {
                const auto length = static_cast<std::int32_t>(random.RandomBelow(4));
                const bool run = random.RandomBelow(3) == 0 && length > 0;
                const std::int32_t end = std::min(Tiles, column + std::max(length, 1));
                if (run) {
                    rects.push_back({column * Tile, row * Tile, end * Tile, (row + 1) * Tile});
                }
                column = end + 1;
            }
        }
        const std::vector<TRect> given = rects;
        JoinRects(rects, {std::int64_t{random.RandomBelow(4)} * Tile * Tile,
                          std::int64_t{random.RandomBelow(64)}});
        EXPECT_LE(rects.size(), given.size());
        std::array<std::array<int, Tiles>, Tiles> covered{};
        for (const TRect& r : rects) {
            for (std::int32_t y = r.Top / Tile; y < r.Bottom / Tile; ++y) {
                for (std::int32_t x = r.Left / Tile; x < r.Right / Tile; ++x) {
                    ++covered[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                }
            }
        }
        for (const TRect& r : given) {
            for (std::int32_t y = r.Top / Tile; y < r.Bottom / Tile; ++y) {
                for (std::int32_t x = r.Left / Tile; x < r.Right / Tile; ++x) {
                    EXPECT_EQ(covered[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], 1)
                        << "round " << round << ", tile " << x << ", " << y;
                }
            }
        }
        for (const auto& row : covered) {
            for (const int count : row) {
                EXPECT_LE(count, 1) << "round " << round << ": rectangles overlap";
            }
        }
    }
}

} // namespace
} // namespace platterun
