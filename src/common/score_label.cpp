#include "common/score_label.hpp"

#include <algorithm>
#include <limits>

#include "game/rules.hpp"
#include "render/composer.hpp"

namespace platterun {

namespace {

constexpr std::string_view Digits = "0123456789";
// Every score an int32 can hold fits.
constexpr std::int32_t MaxScoreDigits = std::numeric_limits<std::int32_t>::digits10 + 1;
// The gap around the label is this fraction of its height.
constexpr std::int32_t InsetDivisor = 4;

std::string_view Letter(std::string_view text, std::size_t i) {
    return text.substr(i, 1);
}

// The box at a size in one of the two places, or nothing where it does not fit the screen.
bool Fit(std::int32_t width, std::int32_t height, const TRect& field, const TLabelSize& size,
         bool beside, TRect& box) {
    const std::int32_t inset = LabelInset(size);
    if (beside) {
        const std::int32_t right = field.Left - inset;
        const std::int32_t top = std::max(field.Top, inset);
        box = {right - size.Width, top, right, top + size.Height};
    } else {
        const std::int32_t bottom = field.Top - inset;
        const std::int32_t left = std::max(field.Left, inset);
        box = {left, bottom - size.Height, left + size.Width, bottom};
    }
    return box.Left >= inset && box.Top >= inset && box.Right + inset <= width &&
           box.Bottom + inset <= height;
}

} // namespace

int LargestLabelSize(std::int32_t scale) {
    return LargeTextSize * static_cast<int>(std::max(scale, 1));
}

TLabelSize MeasureLabel(TTextSource& face, int points) {
    std::int32_t width = 0;
    for (std::size_t i = 0; i < ScoreCaptionPrefix.size(); ++i) {
        width += face.Text(Letter(ScoreCaptionPrefix, i), points).Width;
    }
    std::int32_t widestDigit = 0;
    for (std::size_t i = 0; i < Digits.size(); ++i) {
        widestDigit = std::max(widestDigit, face.Text(Letter(Digits, i), points).Width);
    }
    return {points, width + MaxScoreDigits * widestDigit,
            face.Text(Letter(Digits, 0), points).Height};
}

std::int32_t LabelInset(const TLabelSize& size) {
    return size.Height / InsetDivisor;
}

TLabelPlace PlaceLabel(std::int32_t width, std::int32_t height, const TLetterbox& layout,
                       const std::function<TLabelSize(int)>& measure) {
    TLabelPlace best;
    // The room grows with the size, so the sizes that fit a place run from the smallest up to
    // some largest one: a search over them measures a handful of sizes, not every one.
    for (const bool beside : {true, false}) {
        int low = SmallTextSize;
        int high = LargestLabelSize(layout.Scale);
        while (low <= high) {
            const int points = low + (high - low) / 2;
            TRect box{};
            if (Fit(width, height, layout.Field, measure(points), beside, box)) {
                if (points > best.Points) {
                    best = {points, box, beside};
                }
                low = points + 1;
            } else {
                high = points - 1;
            }
        }
    }
    return best;
}

void DrawScoreLabel(TCanvas& canvas, std::string_view caption, int points, bool flushRight) {
    TRaster& label = canvas.Target();
    canvas.SetBrushColor(Black);
    canvas.FillRect({0, 0, label.Width(), label.Height()});
    canvas.SetFontColor(White);
    canvas.SetFontSize(points);
    std::int32_t x = 0;
    if (flushRight) {
        x = label.Width();
        for (std::size_t i = 0; i < caption.size(); ++i) {
            x -= canvas.TextWidth(Letter(caption, i));
        }
    }
    for (std::size_t i = 0; i < caption.size(); ++i) {
        canvas.TextOut(x, 0, Letter(caption, i));
        x += canvas.TextWidth(Letter(caption, i));
    }
}

} // namespace platterun
