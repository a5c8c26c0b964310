#include "render/xpm.hpp"

#include <array>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace platterun {

TRaster ReadXpm(std::span<const char* const> lines) {
    std::istringstream header(lines[0]);
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t colours = 0;
    header >> width >> height >> colours;

    std::array<TPixel, 256> palette{};
    for (std::int32_t i = 1; i <= colours; ++i) {
        const char* entry = lines[static_cast<std::size_t>(i)];
        const char* hash = std::strchr(entry, '#');
        const auto key = static_cast<unsigned char>(entry[0]);
        palette[key] = static_cast<TPixel>(std::strtoul(hash + 1, nullptr, 16));
    }

    TRaster raster(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        const char* row = lines[static_cast<std::size_t>(1 + colours + y)];
        for (std::int32_t x = 0; x < width; ++x) {
            raster.Set(x, y, palette[static_cast<unsigned char>(row[x])]);
        }
    }
    return raster;
}

} // namespace platterun
