#include "ppm.hpp"

#include <fstream>
#include <vector>

namespace platterun {

bool WritePpm(const TRaster& raster, const std::string& path, int scale) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << raster.Width() * scale << ' ' << raster.Height() * scale << "\n255\n";
    std::vector<char> row;
    for (std::int32_t y = 0; y < raster.Height(); ++y) {
        row.clear();
        for (std::int32_t x = 0; x < raster.Width(); ++x) {
            const TPixel p = raster.At(x, y);
            for (int k = 0; k < scale; ++k) {
                row.push_back(static_cast<char>(Red(p)));
                row.push_back(static_cast<char>(Green(p)));
                row.push_back(static_cast<char>(Blue(p)));
            }
        }
        for (int k = 0; k < scale; ++k) {
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
    }
    return static_cast<bool>(out);
}

} // namespace platterun
