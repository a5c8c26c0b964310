// The sprite kernel under every masked block transfer, the desktop's and the page's alike: rows of
// pixels ORed with a mask and ANDed with a picture, a vector of pixels at a time.
#pragma once

#include <cstddef>

#include "render/raster.hpp"

namespace platterun {

// For each of height rows, out[i] = (out[i] | mask[i]) & picture[i] for i below width; rows of out
// lie outPitch pixels apart, rows of mask and picture inPitch apart, and out overlaps neither.
void MaskedRows(TPixel* out, std::size_t outPitch, const TPixel* mask, const TPixel* picture,
                std::size_t inPitch, std::size_t width, std::size_t height);

} // namespace platterun
