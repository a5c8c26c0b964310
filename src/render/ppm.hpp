// Writes a raster as a binary PPM picture, for the contact sheet and the screenshots of the docs.
#pragma once

#include <string>

#include "render/raster.hpp"

namespace platterun {

// Each pixel becomes a scale x scale square; returns false when the file cannot be written.
bool WritePpm(const TRaster& raster, const std::string& path, int scale = 1);

} // namespace platterun
