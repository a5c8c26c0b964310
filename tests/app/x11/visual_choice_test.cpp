#include <gtest/gtest.h>

#include <vector>

#include "app/x11/visual_choice.hpp"

namespace platterun {
namespace {

const TVisual TrueColor24{0x21, true, 24, 0xff0000, 0xff00, 0xff};
const TVisual TrueColor16{0x22, true, 16, 0xf800, 0x7e0, 0x1f};
const TVisual Argb32{0x46, true, 32, 0xff0000, 0xff00, 0xff};
const TVisual Deep30{0x23, true, 30, 0x3ff00000, 0xffc00, 0x3ff};
const TVisual Pseudo8{0x24, false, 8, 0, 0, 0};
const TVisual TrueColor8{0x25, true, 8, 0xe0, 0x1c, 0x03};

struct TCase {
    const char* Screen;
    TVisual Default;
    std::vector<TVisual> All;
    std::optional<std::uint64_t> Chosen;
};

TEST(VisualChoice, TheScreensOwnWhenSdlCanDrawInItElseTheFullestTrueColour) {
    const TCase cases[] = {
        {"depth 24", TrueColor24, {TrueColor24, Argb32}, std::nullopt},
        {"depth 16", TrueColor16, {TrueColor16}, std::nullopt},
        {"depth 30 with an ARGB visual", Deep30, {Deep30, Argb32}, Argb32.Id},
        {"depth 30 with both", Deep30, {Deep30, Argb32, TrueColor24}, TrueColor24.Id},
        {"depth 8, colour map only", Pseudo8, {Pseudo8, TrueColor8}, std::nullopt},
        {"depth 8 with a 16-bit visual", Pseudo8, {Pseudo8, TrueColor16}, TrueColor16.Id},
        {"depth 8 with both", Pseudo8, {TrueColor16, Pseudo8, TrueColor24}, TrueColor24.Id},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ChooseVisual(c.Default, c.All), c.Chosen) << c.Screen;
    }
}

} // namespace
} // namespace platterun
