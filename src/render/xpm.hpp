// Reads an XPM image held as C source (one character a pixel, #RRGGBB colours) into a raster.
#pragma once

#include <span>

#include "render/raster.hpp"

namespace platterun {

// The image must be well formed; the built-in art is checked by the tests, not at run time.
TRaster ReadXpm(std::span<const char* const> lines);

} // namespace platterun
