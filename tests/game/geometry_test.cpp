/*
 * Pins down the box arithmetic, in which a box holds the pixels on its left and top edges but not
 * those on its right and bottom ones. The tests work on plain values and share no state.
 */
#include <gtest/gtest.h>

#include "game/geometry.hpp"

namespace platterun {
namespace {

TEST(Geometry, IntersectionIsThePixelsBothHold) {
    struct Case {
        TRect A, B;
        TRect Shared;
        bool Empty;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}, false},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}, false},     // one inside the other
        {{-5, -5, 5, 5}, {0, 0, 480, 480}, {0, 0, 5, 5}, false}, // clipped to a field
        {{470, 400, 512, 432}, {0, 0, 480, 480}, {470, 400, 480, 432}, false},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {10, 0, 10, 10}, true}, // touching edges
        {{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 10, 10, 10}, true},
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {20, 20, 10, 10}, true}, // apart
        {{-40, -40, -8, -8}, {0, 0, 480, 480}, {0, 0, -8, -8}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Intersection(c.A, c.B), c.Shared);
        // The boxes are tried both ways round because the result must not depend on which comes
        // first. Boxes that lie apart give an inverted box, such as {20, 20, 10, 10}, and its
        // exact corners are checked too.
        EXPECT_EQ(Intersection(c.B, c.A), c.Shared);
        EXPECT_EQ(Intersection(c.A, c.B).Empty(), c.Empty);
    }
}

TEST(Geometry, EmptyMeansNoPixel) {
    EXPECT_FALSE((TRect{0, 0, 1, 1}.Empty()));
    EXPECT_TRUE((TRect{0, 0, 0, 1}.Empty()));
    EXPECT_TRUE((TRect{0, 0, 1, 0}.Empty()));
    // One inverted side is enough: the width is 2 - 5 = -3, though the height is 3.
    EXPECT_TRUE((TRect{5, 5, 2, 8}.Empty()));
    EXPECT_EQ((TRect{3, 5, 28, 28}.Width()), 25);
    EXPECT_EQ((TRect{3, 5, 28, 28}.Height()), 23);
}

TEST(Geometry, OffsetPlacesABoxAtACorner) {
    EXPECT_EQ(Offset({3, 5, 28, 28}, 224, -10), (TRect{227, -5, 252, 18}));
    EXPECT_EQ(Offset({3, 5, 28, 28}, 0, 0), (TRect{3, 5, 28, 28}));
}

TEST(Geometry, IncludingGathersTheBoxAroundPixels) {
    // Starting inverted lets the first pixel set all four edges: 5 and 7 are below 32, and 6 and 8
    // are above 0.
    TRect box{32, 32, 0, 0};
    EXPECT_TRUE(box.Empty());
    box = Including(box, 5, 7);
    EXPECT_EQ(box, (TRect{5, 7, 6, 8}));
    box = Including(box, 2, 20);
    EXPECT_EQ(box, (TRect{2, 7, 6, 21}));
    EXPECT_EQ(Including(box, 3, 10), box);
    EXPECT_EQ(Including({0, 0, 4, 4}, -1, 9), (TRect{-1, 0, 4, 10}));
}

} // namespace
} // namespace platterun
