#include "app/score_label.hpp"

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

} // namespace

std::vector<int> LabelSizes(std::int32_t scale) {
    std::vector<int> sizes;
    for (std::int32_t factor = std::max(scale, 1); factor >= 1; --factor) {
        sizes.push_back(LargeTextSize * static_cast<int>(factor));
    }
    sizes.push_back(SmallTextSize);
    return sizes;
}

std::vector<TLabelSize> MeasureLabel(TTextFace& face, std::span<const int> sizes) {
    std::vector<TLabelSize> measured;
    for (const int points : sizes) {
        std::int32_t width = 0;
        for (std::size_t i = 0; i < ScoreCaptionPrefix.size(); ++i) {
            width += face.Text(Letter(ScoreCaptionPrefix, i), points).Width;
        }
        std::int32_t widestDigit = 0;
        for (std::size_t i = 0; i < Digits.size(); ++i) {
            widestDigit = std::max(widestDigit, face.Text(Letter(Digits, i), points).Width);
        }
        measured.push_back({points, width + MaxScoreDigits * widestDigit,
                            face.Text(Letter(Digits, 0), points).Height});
    }
    return measured;
}

TLabelPlace PlaceLabel(std::int32_t width, std::int32_t height, const TLetterbox& layout,
                       std::span<const TLabelSize> sizes) {
    const TRect& field = layout.Field;
    // The four margins, each clipped to the screen; a field wider or taller than the screen
    // leaves the margins beside it empty.
    const TRect margins[] = {
        {0, 0, std::clamp(field.Left, 0, width), height},
        {0, 0, width, std::clamp(field.Top, 0, height)},
        {std::clamp(field.Right, 0, width), 0, width, height},
        {0, std::clamp(field.Bottom, 0, height), width, height},
    };
    for (const TLabelSize& size : sizes) {
        const std::int32_t inset = size.Height / InsetDivisor;
        for (const TRect& margin : margins) {
            const std::int32_t left = margin.Left + inset;
            const std::int32_t top = margin.Top + inset;
            if (left + size.Width + inset <= margin.Right &&
                top + size.Height + inset <= margin.Bottom) {
                return {size.Points, {left, top, left + size.Width, top + size.Height}};
            }
        }
    }
    return {};
}

void DrawScoreLabel(TCanvas& canvas, std::string_view caption, int points) {
    TRaster& label = canvas.Target();
    canvas.SetBrushColor(Black);
    canvas.FillRect({0, 0, label.Width(), label.Height()});
    canvas.SetFontColor(White);
    canvas.SetFontSize(points);
    std::int32_t x = 0;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        canvas.TextOut(x, 0, Letter(caption, i));
        x += canvas.TextWidth(Letter(caption, i));
    }
}

} // namespace platterun
