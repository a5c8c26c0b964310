// A drawing surface over a raster whose brush and font settings carry over between frames.
#pragma once

#include <string_view>

#include "render/raster.hpp"
#include "render/text_source.hpp"

namespace platterun {

inline constexpr int DefaultFontSize = 12;

class TCanvas {
  public:
    TCanvas(TRaster& target, TTextSource& face) : Surface(target), Face(face) {}

    TRaster& Target() { return Surface; }

    // Setting the brush colour also makes a clear brush solid again.
    void SetBrushColor(TPixel colour) {
        BrushColor = colour;
        BrushSolid = true;
    }
    void ClearBrush() { BrushSolid = false; }
    void SetFontColor(TPixel colour) { FontColor = colour; }
    void SetFontSize(int points) { FontSize = points; }

    void FillRect(const TRect& rect);
    std::int32_t TextWidth(std::string_view text);
    // Draws the text with the top-left corner of its cell at (x, y); a solid brush fills the
    // cell first, a clear one leaves the picture showing between the letters.
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text);

  private:
    TRaster& Surface;
    TTextSource& Face;
    TPixel FontColor = Black;
    int FontSize = DefaultFontSize;
    TPixel BrushColor = White;
    bool BrushSolid = true;
};

} // namespace platterun
