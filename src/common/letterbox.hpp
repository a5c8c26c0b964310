// Where the field goes on a screen larger than itself: scaled by the largest whole factor that
// fits, centred, with black margins around it.
#pragma once

#include <cstdint>

#include "game/constants.hpp"
#include "game/geometry.hpp"

namespace platterun {

struct TLetterbox {
    std::int32_t Scale = 1;
    // The field's place on the screen, right and bottom exclusive.
    TRect Field = FieldRect;

    bool operator==(const TLetterbox&) const = default;
};

// Half of n rounded down: a margin of -1 on a screen one pixel short is -1, never 0, so that a
// field that does not fit never looks as if it did.
constexpr std::int32_t HalfRoundedDown(std::int32_t n) {
    return n >= 0 ? n / 2 : -((1 - n) / 2);
}

constexpr TLetterbox FitField(std::int32_t width, std::int32_t height) {
    const std::int32_t fit = (width < height ? width : height) / FieldSize;
    const std::int32_t scale = fit < 1 ? 1 : fit;
    const std::int32_t side = FieldSize * scale;
    const std::int32_t left = HalfRoundedDown(width - side);
    const std::int32_t top = HalfRoundedDown(height - side);
    return {scale, {left, top, left + side, top + side}};
}

} // namespace platterun
