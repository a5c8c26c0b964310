#include <gtest/gtest.h>

#include <utility>

#include "common/letterbox.hpp"

namespace platterun {
namespace {

TEST(Letterbox, LargestWholeScaleCentredWithBlackMargins) {
    struct Case {
        std::int32_t Width, Height;
        TLetterbox Expected;
    };
    const Case cases[] = {
        {480, 480, {1, {0, 0, 480, 480}}},      // the window itself
        {1024, 768, {1, {272, 144, 752, 624}}}, // too low for twice the size
        {1920, 1080, {2, {480, 60, 1440, 1020}}},
        {2560, 1440, {3, {560, 0, 2000, 1440}}}, // exactly three times as high
        {3840, 2160, {4, {960, 120, 2880, 2040}}},
        {1080, 1920, {2, {60, 480, 1020, 1440}}}, // a portrait screen
        {1441, 1441, {3, {0, 0, 1440, 1440}}},    // an odd pixel left over stays at the far side
        {400, 300, {1, {-40, -90, 440, 390}}},    // smaller than the field: shown at 1x, cropped
        {481, 479, {1, {0, -1, 480, 479}}},       // one pixel short: the margin is -1, not 0
        {479, 600, {1, {-1, 60, 479, 540}}},
        {1024, 479, {1, {272, -1, 752, 479}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitField(c.Width, c.Height), c.Expected) << c.Width << " x " << c.Height;
    }
}

// Around the field's own size, one pixel at a time: the field is centred with the odd pixel at
// the far side, and it starts inside the screen exactly when the screen holds all of it.
TEST(Letterbox, AFieldThatStartsOnTheScreenEndsOnIt) {
    constexpr std::int32_t From = 470;
    constexpr std::int32_t To = 490;
    constexpr std::int32_t Other[] = {480, 481, 600};
    for (std::int32_t size = From; size <= To; ++size) {
        for (const std::int32_t other : Other) {
            for (const auto& [width, height] : {std::pair(size, other), std::pair(other, size)}) {
                const TLetterbox fit = FitField(width, height);
                const bool holds = width >= FieldSize && height >= FieldSize;
                const bool starts = fit.Field.Left >= 0 && fit.Field.Top >= 0;
                const bool ends = fit.Field.Right <= width && fit.Field.Bottom <= height;
                EXPECT_EQ(starts, holds) << width << " x " << height;
                EXPECT_TRUE(!starts || ends) << width << " x " << height;
                const std::int32_t across = (width - fit.Field.Right) - fit.Field.Left;
                const std::int32_t down = (height - fit.Field.Bottom) - fit.Field.Top;
                EXPECT_TRUE(across == 0 || across == 1) << width << " x " << height;
                EXPECT_TRUE(down == 0 || down == 1) << width << " x " << height;
            }
        }
    }
}

} // namespace
} // namespace platterun
