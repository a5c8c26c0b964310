// Rectangles of whole pixels, right and bottom exclusive, and what is done with them everywhere:
// placing a box given relative to a sprite's corner, and the part two rectangles share, which
// is also how anything is clipped to a raster, a field or a screen.
#pragma once

#include <cstdint>

namespace platterun {

struct TRect {
    std::int32_t Left, Top, Right, Bottom;

    constexpr std::int32_t Width() const { return Right - Left; }
    constexpr std::int32_t Height() const { return Bottom - Top; }
    // Holds no pixel: zero or negative width or height.
    constexpr bool Empty() const { return Left >= Right || Top >= Bottom; }

    bool operator==(const TRect&) const = default;
};

// The rectangle moved by (x, y).
constexpr TRect Offset(const TRect& r, std::int32_t x, std::int32_t y) {
    return {r.Left + x, r.Top + y, r.Right + x, r.Bottom + y};
}

// The pixels both rectangles hold; Empty() when they share none.
constexpr TRect Intersection(const TRect& a, const TRect& b) {
    return {a.Left > b.Left ? a.Left : b.Left, a.Top > b.Top ? a.Top : b.Top,
            a.Right < b.Right ? a.Right : b.Right, a.Bottom < b.Bottom ? a.Bottom : b.Bottom};
}

// The rectangle grown to hold the pixel at (x, y). Growing one that starts inverted, its left
// past its right, gathers the box around a set of pixels.
constexpr TRect Including(const TRect& r, std::int32_t x, std::int32_t y) {
    return {x < r.Left ? x : r.Left, y < r.Top ? y : r.Top, x + 1 > r.Right ? x + 1 : r.Right,
            y + 1 > r.Bottom ? y + 1 : r.Bottom};
}

} // namespace platterun
