// Fewer, wider rectangles for the X server, which pays for every request and every row it copies
// besides the pixels: two rectangles become the one that holds both when that adds few pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "game/geometry.hpp"

namespace platterun {

// Joins rectangles that are apart from each other, each with the one kept before it, where the
// rectangle holding both adds at most `waste` pixels to theirs and meets no other: they stay
// apart, and every pixel of the rectangles given stays covered.
void JoinRects(std::vector<TRect>& rects, std::int64_t waste);

} // namespace platterun
