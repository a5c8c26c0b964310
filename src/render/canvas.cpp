#include "render/canvas.hpp"

#include <algorithm>

namespace platterun {

namespace {

constexpr std::uint32_t Opaque = 255;

std::uint32_t Mix(std::uint32_t under, std::uint32_t over, std::uint32_t alpha) {
    return (under * (Opaque - alpha) + over * alpha + Opaque / 2) / Opaque;
}

} // namespace

void TCanvas::FillRect(const TRect& rect) {
    platterun::FillRect(Surface, rect, BrushColor);
}

std::int32_t TCanvas::TextWidth(std::string_view text) {
    return Face.Text(text, FontSize).Width;
}

void TCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    const TCoverage& glyphs = Face.Text(text, FontSize);
    if (BrushSolid) {
        FillRect({x, y, x + glyphs.Width, y + glyphs.Height});
    }
    const std::int32_t left = std::max(0, -x);
    const std::int32_t top = std::max(0, -y);
    const std::int32_t right = std::min(glyphs.Width, Surface.Width() - x);
    const std::int32_t bottom = std::min(glyphs.Height, Surface.Height() - y);
    for (std::int32_t row = top; row < bottom; ++row) {
        TPixel* out = Surface.Row(y + row) + x;
        const std::uint8_t* alpha = glyphs.Alpha.data() + row * glyphs.Width;
        for (std::int32_t col = left; col < right; ++col) {
            const std::uint32_t a = alpha[col];
            if (a == 0) {
                continue;
            }
            const TPixel under = out[col];
            out[col] =
                Rgb(Mix(Red(under), Red(FontColor), a), Mix(Green(under), Green(FontColor), a),
                    Mix(Blue(under), Blue(FontColor), a));
        }
    }
}

} // namespace platterun
