// Draws the smiley icon at any size, as straight (not premultiplied) RGBA.
#pragma once

#include <cstdint>
#include <vector>

namespace platterun {

struct TIcon {
    int Size = 0;
    // Size x Size pixels, each 0xAARRGGBB.
    std::vector<std::uint32_t> Argb;

    // The bytes of one row.
    int Pitch() const { return Size * static_cast<int>(sizeof(std::uint32_t)); }
};

TIcon DrawIcon(int size);

} // namespace platterun
