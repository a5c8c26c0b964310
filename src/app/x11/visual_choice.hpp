// Which X visual the window should use: the screen's own when SDL can draw in it, else a
// TrueColor visual of the same screen that it can (screens of depth 8 or 30 have one only
// sometimes).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace platterun {

struct TVisual {
    std::uint64_t Id = 0;
    bool DirectRgb = false; // X's TrueColor class: pixels carry their colour, no colour map
    int Depth = 0;
    std::uint64_t RedMask = 0;
    std::uint64_t GreenMask = 0;
    std::uint64_t BlueMask = 0;
};

// Nothing when the screen's own visual serves; otherwise the best visual SDL can draw in, if any.
std::optional<std::uint64_t> ChooseVisual(const TVisual& screen, std::span<const TVisual> all);

} // namespace platterun
