#include <gtest/gtest.h>

#include "app/letterbox.hpp"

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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitField(c.Width, c.Height), c.Expected) << c.Width << " x " << c.Height;
    }
}

} // namespace
} // namespace platterun
