// Fewer, wider rectangles for the X server, which pays for every request and every row it copies
// besides the pixels: two rectangles become the one that holds both where the request and the
// rows that saves cost more than the pixels it adds.
#pragma once

#include <cstdint>
#include <vector>

#include "game/geometry.hpp"

namespace platterun {

// What a request and a row cost, in pixels copied instead.
struct TJoinCost {
    std::int64_t Request = 0;
    std::int64_t Row = 0;
};

// Joins rectangles that are apart from each other, each with the one kept before it, where the
// rectangle holding both adds no more pixels to theirs than the request and the rows it saves
// cost, and meets no other: they stay apart, and every pixel of the rectangles given stays
// covered.
void JoinRects(std::vector<TRect>& rects, const TJoinCost& cost);

} // namespace platterun
