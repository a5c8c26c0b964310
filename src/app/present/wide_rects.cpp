#include "app/present/wide_rects.hpp"

#include <algorithm>

namespace platterun {

namespace {

std::int64_t Area(const TRect& r) {
    return std::int64_t{r.Width()} * r.Height();
}

TRect Hull(const TRect& a, const TRect& b) {
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

// Whether the hull meets any rectangle of the list besides the two it holds.
bool MeetsOther(const std::vector<TRect>& rects, std::size_t a, std::size_t b, const TRect& hull) {
    for (std::size_t k = 0; k < rects.size(); ++k) {
        if (k != a && k != b && !Intersection(rects[k], hull).Empty()) {
            return true;
        }
    }
    return false;
}

// Each rectangle is tried against the last one kept, in the order given: a frame's rectangles
// come row by row, so neighbours on the screen are neighbours in the list. Returns whether any
// were joined.
bool JoinPass(std::vector<TRect>& rects, const TJoinCost& cost) {
    std::size_t kept = 0;
    for (std::size_t next = 1; next < rects.size(); ++next) {
        const TRect& a = rects[kept];
        const TRect& b = rects[next];
        const TRect hull = Hull(a, b);
        const std::int64_t rowsSaved = std::int64_t{a.Height()} + b.Height() - hull.Height();
        if (Area(hull) - Area(a) - Area(b) <= cost.Request + cost.Row * rowsSaved &&
            !MeetsOther(rects, kept, next, hull)) {
            rects[kept] = hull;
            // Out of the list: an empty rectangle meets nothing.
            rects[next] = {};
        } else {
            ++kept;
            std::swap(rects[kept], rects[next]);
        }
    }
    const bool joined = kept + 1 < rects.size();
    rects.resize(kept + 1);
    return joined;
}

} // namespace

// Joined rows can join each other in turn.
void JoinRects(std::vector<TRect>& rects, const TJoinCost& cost) {
    while (!rects.empty() && JoinPass(rects, cost)) {
    }
}

} // namespace platterun
