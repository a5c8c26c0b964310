// Where the canvas takes its texts from: the coverage of a whole text at a size, drawn by a
// font renderer at start-up (the desktop) or at build time and built into the program (the page).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platterun {

// One text as drawn: its cell is the line box, Width (the advance width of the whole string) by
// Height (the face's ascent plus descent), with the baseline Baseline rows below the top. Alpha
// holds Width x Height coverage values, the cell's top-left corner first; what of the glyphs
// would fall outside the cell is left out.
struct TCoverage {
    std::string Text;
    int Size = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Baseline = 0;
    std::vector<std::uint8_t> Alpha;

    bool operator==(const TCoverage&) const = default;
};

class TTextSource {
  public:
    virtual ~TTextSource() = default;
    // The text as drawn at a size, in points.
    virtual const TCoverage& Text(std::string_view text, int size) = 0;

  protected:
    TTextSource() = default;
    TTextSource(const TTextSource&) = default;
    TTextSource& operator=(const TTextSource&) = default;
};

} // namespace platterun
