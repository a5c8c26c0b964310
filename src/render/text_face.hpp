// The game's typeface at its sizes: advance widths, line heights and anti-aliased coverage
// of whole texts, rendered once and kept, so that drawing a known text costs no allocation.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "render/font_lookup.hpp"

namespace platterun {

// Point sizes become pixels at this resolution: 24 pt is a 32 px em, 12 pt a 16 px em.
inline constexpr int TextDpi = 96;

// Coverage of one text: Width x Height alpha values, the cell's top-left corner first.
struct TCoverage {
    std::string Text;
    int Size = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::vector<std::uint8_t> Alpha;
};

class TTextFace {
  public:
    // Opens the face at every size in sizes; throws TFontError when a text's glyph is missing.
    TTextFace(const TFontFile& file, std::span<const int> sizes,
              std::span<const std::string_view> texts);
    ~TTextFace();
    TTextFace(const TTextFace&) = delete;
    TTextFace& operator=(const TTextFace&) = delete;

    // The text as drawn at a size; rendered on first use, which for the game's texts is here
    // at construction.
    const TCoverage& Text(std::string_view text, int size);

  private:
    struct TLibrary {
        TLibrary();
        ~TLibrary();
        TLibrary(const TLibrary&) = delete;
        TLibrary& operator=(const TLibrary&) = delete;
    };
    struct TSized;

    TLibrary Library;
    std::vector<std::unique_ptr<TSized>> Sizes;
    // A deque keeps every coverage where it is while later ones are added.
    std::deque<TCoverage> Rendered;
};

} // namespace platterun
