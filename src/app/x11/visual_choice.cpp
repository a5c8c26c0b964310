#include "app/x11/visual_choice.hpp"

#include <bit>

namespace platterun {

namespace {

// SDL makes window surfaces of 5 to 8 bits a channel (555, 565, 888); ten-bit channels and
// colour maps it cannot draw in.
constexpr int FewestBits = 5;
constexpr int MostBits = 8;

bool Drawable(const TVisual& v) {
    const auto fits = [](std::uint64_t mask) {
        const int bits = std::popcount(mask);
        return bits >= FewestBits && bits <= MostBits;
    };
    return v.DirectRgb && fits(v.RedMask) && fits(v.GreenMask) && fits(v.BlueMask);
}

// Full colour first, then the visual without an alpha channel.
int Rank(const TVisual& v) {
    return std::popcount(v.RedMask | v.GreenMask | v.BlueMask) * 2 + (v.Depth <= 24 ? 1 : 0);
}

} // namespace

std::optional<std::uint64_t> ChooseVisual(const TVisual& screen, std::span<const TVisual> all) {
    if (Drawable(screen)) {
        return std::nullopt;
    }
    const TVisual* best = nullptr;
    for (const TVisual& v : all) {
        if (Drawable(v) && (best == nullptr || Rank(v) > Rank(*best))) {
            best = &v;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    return best->Id;
}

} // namespace platterun
