#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "common/score_label.hpp"
#include "game/rules.hpp"
#include "render/composer.hpp"
#include "render/font_lookup.hpp"
#include "render/text_face.hpp"

namespace platterun {
namespace {

class ScoreLabel : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        Face = std::make_unique<TTextFace>(FindJapaneseFont(GameTexts), TextSizes, GameTexts);
    }
    static void TearDownTestSuite() { Face.reset(); }

    static TLabelPlace Place(std::int32_t w, std::int32_t h) {
        return PlaceLabel(w, h, FitField(w, h),
                          [](int points) { return MeasureLabel(*Face, points); });
    }

    static inline std::unique_ptr<TTextFace> Face;
};

struct TScreen {
    const char* Name;
    std::int32_t Width, Height;
    // The size the label takes there; 0 where no margin can hold it.
    int Points;
    // Whether it stands to the left of the field rather than above it.
    bool Beside;
};

class ScoreLabelScreens : public ScoreLabel, public ::testing::WithParamInterface<TScreen> {};

// Whether a label of this room fits to the left of the field, or above it, with its gap on
// every side, worked out from the margins' sizes.
bool FitsBeside(std::int32_t h, const TRect& field, const TLabelSize& size) {
    const std::int32_t gap = size.Height / 4;
    return field.Left >= size.Width + 2 * gap && std::max(field.Top, gap) + size.Height + gap <= h;
}
bool FitsAbove(std::int32_t w, const TRect& field, const TLabelSize& size) {
    const std::int32_t gap = size.Height / 4;
    return field.Top >= size.Height + 2 * gap && std::max(field.Left, gap) + size.Width + gap <= w;
}

TEST_P(ScoreLabelScreens, StandsAgainstTheFieldsCornerInTheLargestSizeThatFits) {
    const TScreen& s = GetParam();
    const TLetterbox layout = FitField(s.Width, s.Height);
    const TRect& field = layout.Field;
    const TLabelPlace place = Place(s.Width, s.Height);
    EXPECT_EQ(place.Points, s.Points);
    if (!place.Shown()) {
        EXPECT_EQ(place, TLabelPlace{});
        const TLabelSize smallest = MeasureLabel(*Face, SmallTextSize);
        EXPECT_FALSE(FitsBeside(s.Height, field, smallest));
        EXPECT_FALSE(FitsAbove(s.Width, field, smallest));
        return;
    }
    EXPECT_EQ(place.FlushRight, s.Beside);
    const TLabelSize size = MeasureLabel(*Face, place.Points);
    const TRect& box = place.Box;
    EXPECT_EQ(box.Right - box.Left, size.Width);
    EXPECT_EQ(box.Bottom - box.Top, size.Height);
    EXPECT_GE(box.Left, 0);
    EXPECT_GE(box.Top, 0);
    EXPECT_LE(box.Right, s.Width);
    EXPECT_LE(box.Bottom, s.Height);
    EXPECT_FALSE(RectsOverlap(box, field)) << "the label covers the field";
    // Within one label height of the field's visible top-left corner, along both axes.
    const std::int32_t cornerX = std::max(field.Left, 0);
    const std::int32_t cornerY = std::max(field.Top, 0);
    const std::int32_t across = cornerX < box.Left    ? box.Left - cornerX
                                : cornerX > box.Right ? cornerX - box.Right
                                                      : 0;
    const std::int32_t down = cornerY < box.Top      ? box.Top - cornerY
                              : cornerY > box.Bottom ? cornerY - box.Bottom
                                                     : 0;
    EXPECT_LE(across, size.Height);
    EXPECT_LE(down, size.Height);
    // No larger size fits either place, up to the large text's size times the field's scale.
    if (place.Points < LargeTextSize * layout.Scale) {
        const TLabelSize larger = MeasureLabel(*Face, place.Points + 1);
        EXPECT_FALSE(FitsBeside(s.Height, field, larger));
        EXPECT_FALSE(FitsAbove(s.Width, field, larger));
    } else {
        EXPECT_EQ(place.Points, LargeTextSize * layout.Scale);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ScoreLabelScreens,
    ::testing::Values(TScreen{"Tiny", 64, 48, 0, false}, TScreen{"Field", 480, 480, 0, false},
                      TScreen{"SmallerThanTheField", 400, 300, 0, false},
                      TScreen{"WideAndShort", 1600, 40, 19, true},
                      TScreen{"WideAndVeryShort", 1400, 30, 13, true},
                      TScreen{"TallAndNarrow", 500, 1900, 24, false},
                      TScreen{"Svga", 800, 600, 24, false}, TScreen{"Xga", 1024, 768, 24, false},
                      TScreen{"Sxga", 1280, 1024, 16, false},
                      TScreen{"Sxga4By3", 1280, 960, 0, false}, TScreen{"Hd", 1366, 768, 24, true},
                      TScreen{"FullHd", 1920, 1080, 31, true},
                      TScreen{"Wuxga", 1920, 1200, 48, false}, TScreen{"Uhd", 3840, 2160, 62, true},
                      TScreen{"Uhd8k", 7680, 4320, 109, true}),
    [](const ::testing::TestParamInfo<TScreen>& c) { return std::string(c.param.Name); });

// On screens of one shape the label grows with the field: the smallest label beside a field of
// each scale is no smaller than the smallest beside any smaller field. (Not every screen: just
// past a step the margins are narrow, so 2560 x 1440 holds 36 pt beside its 3x field where
// 2559 x 1439 holds 48 pt beside a 2x one; and on shapes nearer square than 16:9 the first
// screens of a step hold no label at all, as 1280 x 960 beside its 2x field.)
TEST_F(ScoreLabel, GrowsWithTheFieldOnScreensOfOneShape) {
    struct TShape {
        std::int32_t Across, Down;
    };
    for (const TShape shape : {TShape{16, 9}, TShape{21, 9}, TShape{9, 16}}) {
        std::map<std::int32_t, int> smallestByScale;
        for (std::int32_t unit = 480 / std::min(shape.Across, shape.Down) + 1; unit <= 480;
             ++unit) {
            const std::int32_t w = shape.Across * unit;
            const std::int32_t h = shape.Down * unit;
            const int points = Place(w, h).Points;
            const auto [it, added] = smallestByScale.try_emplace(FitField(w, h).Scale, points);
            it->second = std::min(it->second, points);
        }
        int before = 0;
        for (const auto& [scale, points] : smallestByScale) {
            EXPECT_GE(points, before) << shape.Across << ":" << shape.Down << " at scale " << scale;
            before = std::max(before, points);
        }
        EXPECT_GE(smallestByScale.size(), 3U);
    }
}

// The screens of the end-to-end cases, in the order of their fields: none has a smaller label
// than a screen of its shape with a smaller field.
TEST_F(ScoreLabel, CommonScreensGrowWithTheField) {
    EXPECT_EQ(Place(1366, 768).Points, 24);
    EXPECT_GE(Place(1920, 1080).Points, Place(1366, 768).Points);
    EXPECT_GE(Place(3840, 2160).Points, Place(1920, 1080).Points);
    // 5:4 beside a 2x field: 1280 x 32 above it and 160 x 1024 to its left hold 16 pt at most,
    // while 640 x 512 beside the 1x field holds no label at all.
    EXPECT_EQ(Place(1280, 1024).Points, 16);
    EXPECT_EQ(Place(640, 512).Points, 0);
}

TEST_F(ScoreLabel, LargestSizeGrowsWithTheField) {
    EXPECT_EQ(LargestLabelSize(0), 24);
    EXPECT_EQ(LargestLabelSize(1), 24);
    EXPECT_EQ(LargestLabelSize(4), 96);
}

// The longest scores draw whole in the room measured for them, from either edge: a wider label
// shows nothing more.
TEST_F(ScoreLabel, LongestScoresFitTheirRoom) {
    for (const std::string caption : {"Platterun:999999999", "Platterun:2147483647"}) {
        for (const int points : {12, 17, 24, 33, 48, 72}) {
            for (const bool flushRight : {false, true}) {
                const TLabelSize size = MeasureLabel(*Face, points);
                TRaster fitted(size.Width, size.Height);
                TCanvas fittedCanvas(fitted, *Face);
                DrawScoreLabel(fittedCanvas, caption, points, flushRight);
                constexpr std::int32_t Spare = 64;
                TRaster wide(size.Width + Spare, size.Height);
                TCanvas wideCanvas(wide, *Face);
                DrawScoreLabel(wideCanvas, caption, points, flushRight);
                const std::int32_t shift = flushRight ? Spare : 0;
                std::int64_t ink = 0;
                for (std::int32_t y = 0; y < size.Height; ++y) {
                    for (std::int32_t x = 0; x < wide.Width(); ++x) {
                        const bool inside = x >= shift && x < shift + size.Width;
                        const TPixel expected = inside ? fitted.At(x - shift, y) : Black;
                        ASSERT_EQ(wide.At(x, y), expected)
                            << caption << " at " << points << " pt, " << x << ", " << y;
                        ink += wide.At(x, y) != Black ? 1 : 0;
                    }
                }
                EXPECT_GT(ink, 0);
            }
        }
    }
}

// A short score stands next to the field: flush right, its last letter ends at the box's edge.
TEST_F(ScoreLabel, FlushRightEndsAtTheRightEdge) {
    const TLabelSize size = MeasureLabel(*Face, 24);
    TRaster label(size.Width, size.Height);
    TCanvas canvas(label, *Face);
    DrawScoreLabel(canvas, "Platterun:0", 24, true);
    std::int32_t leftInk = size.Width;
    std::int32_t rightInk = -1;
    for (std::int32_t y = 0; y < size.Height; ++y) {
        for (std::int32_t x = 0; x < size.Width; ++x) {
            if (label.At(x, y) != Black) {
                leftInk = std::min(leftInk, x);
                rightInk = std::max(rightInk, x);
            }
        }
    }
    // The 0's side bearing is a few pixels; the prefix alone is far wider than that.
    EXPECT_GE(rightInk, size.Width - 8);
    EXPECT_GE(leftInk, size.Width / 2);
}

} // namespace
} // namespace platterun
