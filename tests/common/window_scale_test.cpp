#include <gtest/gtest.h>

#include "common/window_scale.hpp"

namespace platterun {
namespace {

TEST(WindowScale, OptionThenDesktopThenOneWithinTheUsableArea) {
    struct Case {
        std::optional<std::int32_t> Option;
        std::optional<std::string_view> GdkScale;
        std::optional<double> XftDpi;
        std::int32_t Width, Height;
        std::int32_t Expected;
    };
    const Case cases[] = {
        {{}, {}, {}, 1920, 1080, 1},     // no setting anywhere
        {3, {}, {}, 2560, 1600, 3},      // the option
        {3, "2", 192, 2560, 1600, 3},    // the option before the desktop
        {1, "2", {}, 2560, 1600, 1},     // the option even when smaller
        {{}, "2", {}, 2560, 1600, 2},    // GDK_SCALE
        {{}, "2", 288, 2560, 1600, 2},   // GDK_SCALE before Xft.dpi
        {{}, "1", 192, 2560, 1600, 1},   // GDK_SCALE=1 is a setting too
        {{}, "1.5", 192, 2560, 1600, 2}, // not a whole number: Xft.dpi
        {{}, "0", 192, 2560, 1600, 2},   // not a scale: Xft.dpi
        {{}, "", 192, 2560, 1600, 2},    // empty: Xft.dpi
        {{}, "2x", {}, 2560, 1600, 1},   // no usable setting at all
        {{}, "-2", {}, 2560, 1600, 1},
        {{}, {}, 192, 2560, 1600, 2}, // a 200% desktop
        {{}, {}, 96, 2560, 1600, 1},
        {{}, {}, 120, 2560, 1600, 1}, // 1.25 rounds down
        {{}, {}, 144, 2560, 1600, 2}, // 1.5 rounds up
        {{}, {}, 288, 2560, 1600, 3},
        {{}, {}, 48, 2560, 1600, 1}, // at least 1
        {{}, {}, 0, 2560, 1600, 1},  // nonsense dpi counts as none
        {{}, {}, -192, 2560, 1600, 1},
        {{}, "9", {}, 8000, 8000, 8}, // the desktop's scale stops at 8
        {{}, {}, 192 * 96, 8000, 8000, 8},
        {8, {}, {}, 1024, 768, 1}, // reduced until the window fits
        {3, {}, {}, 1920, 1080, 2},
        {{}, {}, 192, 1440, 900, 1}, // a laptop panel at 200%: 960 does not fit
        {2, {}, {}, 1920, 1040, 2},  // a panel at the bottom: still room for the frame
        {2, {}, {}, 1920, 1007, 1},  // no room for the title bar
        {2, {}, {}, 975, 1600, 1},   // no room for the borders
        {2, {}, {}, 976, 1600, 2},
        {4, {}, {}, 3840, 2160, 4}, // 4K
        {4, {}, {}, 3840, 1967, 3}, // 4K under a tall panel
        {3, {}, {}, 400, 300, 1},   // smaller than the field: 1 all the same
        {2, {}, {}, 0, 0, 1},       // the usable area is unknown
    };
    for (const Case& c : cases) {
        const TScaleSources sources{c.Option, c.GdkScale, c.XftDpi, c.Width, c.Height};
        EXPECT_EQ(ChooseWindowScale(sources), c.Expected)
            << "--scale " << c.Option.value_or(0) << ", GDK_SCALE '" << c.GdkScale.value_or("-")
            << "', Xft.dpi " << c.XftDpi.value_or(0) << ", " << c.Width << " x " << c.Height;
    }
}

} // namespace
} // namespace platterun
