// The promise of a composer's damage list, checked against the frames before and after: the
// rectangles lie inside the field, share no pixel, and cover every pixel that changed.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>

#include "game/constants.hpp"
#include "render/raster.hpp"

namespace platterun::testing {

// An empty text when the promise holds, else what broke it first.
inline std::string DamageFault(const TRaster& before, const TRaster& after,
                               std::span<const TRect> damage) {
    const auto at = [](std::int32_t x, std::int32_t y) {
        return std::to_string(x) + ", " + std::to_string(y);
    };
    for (std::size_t i = 0; i < damage.size(); ++i) {
        const TRect& r = damage[i];
        if (r.Empty() || r.Left < 0 || r.Top < 0 || r.Right > FieldSize || r.Bottom > FieldSize) {
            return "rectangle from " + at(r.Left, r.Top) + " to " + at(r.Right, r.Bottom) +
                   " is empty or leaves the field";
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (!Intersection(r, damage[j]).Empty()) {
                return "two rectangles share " +
                       at(std::max(r.Left, damage[j].Left), std::max(r.Top, damage[j].Top));
            }
        }
    }
    constexpr std::size_t RowBytes = sizeof(TPixel) * FieldSize;
    std::array<bool, FieldSize> covered{};
    for (std::int32_t y = 0; y < FieldSize; ++y) {
        const TPixel* was = before.Row(y);
        const TPixel* is = after.Row(y);
        if (std::memcmp(was, is, RowBytes) == 0) {
            continue;
        }
        covered.fill(false);
        for (const TRect& r : damage) {
            if (y >= r.Top && y < r.Bottom) {
                std::fill(covered.begin() + r.Left, covered.begin() + r.Right, true);
            }
        }
        for (std::int32_t x = 0; x < FieldSize; ++x) {
            if (was[x] != is[x] && !covered[static_cast<std::size_t>(x)]) {
                return "changed pixel outside the damage at " + at(x, y);
            }
        }
    }
    return {};
}

} // namespace platterun::testing
