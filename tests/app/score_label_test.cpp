#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/score_label.hpp"
#include "game/rules.hpp"
#include "render/composer.hpp"

namespace platterun {
namespace {

class ScoreLabel : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        Face = std::make_unique<TTextFace>(FindJapaneseFont(GameTexts), TextSizes, GameTexts);
    }
    static void TearDownTestSuite() { Face.reset(); }

    static inline std::unique_ptr<TTextFace> Face;
};

struct TScreen {
    const char* Name;
    std::int32_t Width, Height;
    // The size the label takes there; 0 where no margin can hold it.
    int Points;
};

class ScoreLabelScreens : public ScoreLabel, public ::testing::WithParamInterface<TScreen> {};

// The four margins of the letterbox as width x height, worked out here from the field's place.
std::vector<std::pair<std::int32_t, std::int32_t>> Margins(std::int32_t w, std::int32_t h,
                                                           const TRect& field) {
    return {{field.Left, h}, {w - field.Right, h}, {w, field.Top}, {w, h - field.Bottom}};
}

bool AnyMarginHolds(std::int32_t w, std::int32_t h, const TRect& field, const TLabelSize& size) {
    const std::int32_t inset = size.Height / 4;
    for (const auto& [mw, mh] : Margins(w, h, field)) {
        if (mw >= size.Width + 2 * inset && mh >= size.Height + 2 * inset) {
            return true;
        }
    }
    return false;
}

TEST_P(ScoreLabelScreens, StandsInsideTheScreenBesideTheFieldInTheLargestSizeThatFits) {
    const TScreen& s = GetParam();
    const TLetterbox layout = FitField(s.Width, s.Height);
    const std::vector<TLabelSize> sizes = MeasureLabel(*Face, LabelSizes(layout.Scale));
    const TLabelPlace place = PlaceLabel(s.Width, s.Height, layout, sizes);
    EXPECT_EQ(place.Points, s.Points);
    // Every size before the chosen one, and every size when none is chosen, fits nowhere.
    bool larger = true;
    for (const TLabelSize& size : sizes) {
        if (size.Points == place.Points) {
            larger = false;
            EXPECT_TRUE(AnyMarginHolds(s.Width, s.Height, layout.Field, size));
            const TRect& box = place.Box;
            EXPECT_GE(box.Left, 0);
            EXPECT_GE(box.Top, 0);
            EXPECT_LE(box.Right, s.Width);
            EXPECT_LE(box.Bottom, s.Height);
            EXPECT_EQ(box.Right - box.Left, size.Width);
            EXPECT_EQ(box.Bottom - box.Top, size.Height);
            EXPECT_FALSE(RectsOverlap(box, layout.Field)) << "the label covers the field";
        } else if (larger) {
            EXPECT_FALSE(AnyMarginHolds(s.Width, s.Height, layout.Field, size))
                << size.Points << " pt would fit too";
        }
    }
    if (!place.Shown()) {
        EXPECT_EQ(place, TLabelPlace{});
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScoreLabelScreens,
                         ::testing::Values(TScreen{"Tiny", 64, 48, 0},
                                           TScreen{"Field", 480, 480, 0},
                                           TScreen{"SmallerThanTheField", 400, 300, 0},
                                           TScreen{"WideAndShort", 1600, 40, SmallTextSize},
                                           TScreen{"WideAndVeryShort", 1400, 30, SmallTextSize},
                                           TScreen{"TallAndNarrow", 500, 1900, LargeTextSize},
                                           TScreen{"Svga", 800, 600, LargeTextSize},
                                           TScreen{"Sxga", 1280, 1024, SmallTextSize},
                                           TScreen{"FullHd", 1920, 1080, LargeTextSize},
                                           TScreen{"Uhd", 3840, 2160, 2 * LargeTextSize},
                                           TScreen{"Uhd8k", 7680, 4320, 4 * LargeTextSize}),
                         [](const ::testing::TestParamInfo<TScreen>& c) {
                             return std::string(c.param.Name);
                         });

TEST_F(ScoreLabel, SizesGrowWithTheFieldAndEndWithTheSmallText) {
    EXPECT_EQ(LabelSizes(1), (std::vector<int>{24, 12}));
    EXPECT_EQ(LabelSizes(4), (std::vector<int>{96, 72, 48, 24, 12}));
}

// The longest scores draw whole in the room measured for them: a wider label shows nothing more.
TEST_F(ScoreLabel, LongestScoresFitTheirRoom) {
    for (const std::string caption : {"Platterun:999999999", "Platterun:2147483647"}) {
        for (const TLabelSize& size : MeasureLabel(*Face, LabelSizes(3))) {
            TRaster fitted(size.Width, size.Height);
            TCanvas fittedCanvas(fitted, *Face);
            DrawScoreLabel(fittedCanvas, caption, size.Points);
            constexpr std::int32_t Spare = 64;
            TRaster wide(size.Width + Spare, size.Height);
            TCanvas wideCanvas(wide, *Face);
            DrawScoreLabel(wideCanvas, caption, size.Points);
            std::int64_t ink = 0;
            for (std::int32_t y = 0; y < size.Height; ++y) {
                for (std::int32_t x = 0; x < wide.Width(); ++x) {
                    const TPixel expected = x < size.Width ? fitted.At(x, y) : Black;
                    ASSERT_EQ(wide.At(x, y), expected)
                        << caption << " at " << size.Points << " pt, " << x << ", " << y;
                    ink += wide.At(x, y) != Black ? 1 : 0;
                }
            }
            EXPECT_GT(ink, 0);
        }
    }
}

} // namespace
} // namespace platterun
