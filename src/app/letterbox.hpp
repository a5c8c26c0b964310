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

constexpr TLetterbox FitField(std::int32_t width, std::int32_t height) {
    const std::int32_t fit = (width < height ? width : height) / FieldSize;
    const std::int32_t scale = fit < 1 ? 1 : fit;
    const std::int32_t side = FieldSize * scale;
    const std::int32_t left = (width - side) / 2;
    const std::int32_t top = (height - side) / 2;
    return {scale, {left, top, left + side, top + side}};
}

} // namespace platterun
