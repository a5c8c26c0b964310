/*
 * Draws filled boxes and text onto a raster with the current brush, font colour and size. Text
 * comes from the face as a cell of alpha values, which TextOut clips to the raster and blends
 * pixel by pixel over what is there.
 */
#include "render/canvas.hpp"

namespace platterun {

namespace {

constexpr std::uint32_t Opaque = 255;

std::uint32_t Mix(std::uint32_t under, std::uint32_t over, std::uint32_t alpha) {
    // Adding half the divisor rounds to nearest: 100 over 0 at alpha 129 is 50.59 and gives 51.
    // Alpha 255 gives exactly the over value.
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
    // The cell is filled first, so that the glyph edges blend with the brush colour.
    if (BrushSolid) {
        FillRect({x, y, x + glyphs.Width, y + glyphs.Height});
    }
    // The cell's part inside the raster, relative to the cell's corner.
    const TRect part = Offset(
        Intersection(Offset({0, 0, glyphs.Width, glyphs.Height}, x, y), Surface.Bounds()), -x, -y);
    for (std::int32_t row = part.Top; row < part.Bottom; ++row) {
        TPixel* out = Surface.Row(y + row) + x;
        const std::uint8_t* alpha = glyphs.Alpha.data() + row * glyphs.Width;
        // At x = -5 the part starts at column 5, so out[5] is the row's first pixel.
        for (std::int32_t col = part.Left; col < part.Right; ++col) {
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
