// The game's typeface: advance widths, line boxes and anti-aliased coverage of whole texts at
// any size, rendered once and kept, so that drawing a known text costs no allocation.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "render/font_lookup.hpp"
#include "render/text_source.hpp"

namespace platterun {

// Point sizes become pixels at this resolution whatever the display reports: 24 pt is a 32 px
// em, 12 pt a 16 px em. At 192 dpi the 24 pt game-over message would be 520 px wide, wider than
// the 480 px field, so larger displays get the whole window scaled by a whole factor instead.
inline constexpr int TextDpi = 96;
inline constexpr int PointsPerInch = 72;

// The em of a point size in pixels, rounded to the nearest pixel.
constexpr std::int32_t EmPixels(int points) {
    return (points * TextDpi * 2 + PointsPerInch) / (PointsPerInch * 2);
}

// Draws with FreeType from an installed font file.
class TTextFace final : public TTextSource {
  public:
    // Opens the face and renders every text at every size; throws TFontError when the face
    // lacks a character of a text.
    TTextFace(const TFontFile& file, std::span<const int> sizes,
              std::span<const std::string_view> texts);
    ~TTextFace() override;
    TTextFace(const TTextFace&) = delete;
    TTextFace& operator=(const TTextFace&) = delete;

    // The text as drawn at a size, in points; rendered on first use and kept. A character the
    // face lacks throws TFontError.
    const TCoverage& Text(std::string_view text, int size) override;

  private:
    struct TFreeType;

    std::string Path;
    std::unique_ptr<TFreeType> Library;
    // A deque keeps every coverage where it is while later ones are added.
    std::deque<TCoverage> Rendered;
};

} // namespace platterun
