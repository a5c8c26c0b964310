// Writes a raster as a binary PPM picture, for the test tools: the contact sheet, the screenshots
// of the docs and the frames that replays end on.
#pragma once

#include <string>

#include "render/raster.hpp"

namespace platterun {

// Each pixel becomes a scale x scale square; returns false when the file cannot be written.
bool WritePpm(const TRaster& raster, const std::string& path, int scale = 1);

} // namespace platterun
