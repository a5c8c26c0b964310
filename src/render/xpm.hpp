// Reads an XPM image held as C source (keys of any width, #RRGGBB colours) into a raster.
#pragma once

#include <span>
#include <stdexcept>

#include "render/raster.hpp"

namespace platterun {

// What in the image could not be read: the header, a colour entry or a row, quoted.
class TXpmError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The lines are the strings of the XPM array: the header "width height colours
// chars_per_pixel", one entry a colour (the key, its first chars_per_pixel characters, then
// visuals and colours; the "c" colour counts, and it must be #RRGGBB), then one row a line.
// Throws TXpmError on anything else.
TRaster ReadXpm(std::span<const char* const> lines);

} // namespace platterun
