// Writes the icons from the smiley's shape: for the desktop, PNGs in the hicolor sizes and one
// SVG; for the page, the web app manifest's icons (one of them maskable) and the favicon.
// Usage: make_icons OUTPUT-FOLDER APP-ID SIZE...
//        make_icons --page OUTPUT-FOLDER
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/icon.hpp"
#include "smiley.hpp"

namespace platterun {
namespace {

// PNG stores its integers with the high byte first: 256 becomes 00 00 01 00.
void PutBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((v >> static_cast<unsigned>(shift)) & 0xFFU));
    }
}

// Writes length, type, data and checksum. The length counts the data alone, while the CRC covers
// type and data, which is why those two are joined first. The type must have four characters.
void PutChunk(std::string& png, const char* type, const std::string& data) {
    PutBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    PutBigEndian(png,
                 static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                  static_cast<uInt>(body.size()))));
}

// A PNG's colour types: a palette of up to 256 colours with an alpha for each, or red, green,
// blue and alpha in every pixel.
constexpr char PaletteColours = 3;
constexpr char RgbaColours = 6;
constexpr std::size_t MaxPaletteColours = 256;

// Whether a PNG may hold its colours in a palette: an ICO's entry says 32 bits a pixel, and
// readers of ICO files may take that for the PNG inside.
enum class TPngColours { Palette, Rgba };

// A PNG of the icon, each row unfiltered, compressed by zlib: 8-bit indices into a palette when
// allowed and the icon has no more colours than a palette holds (the smiley's few colours and
// their blends on its edge, which cost a third less so), else 8-bit RGBA. Either holds the
// icon's pixels exactly.
std::string EncodePng(const TIcon& icon, TPngColours allowed = TPngColours::Palette) {
    std::vector<std::uint32_t> palette;
    std::unordered_map<std::uint32_t, char> indices;
    for (const std::uint32_t p : icon.Argb) {
        if (allowed == TPngColours::Rgba || indices.size() > MaxPaletteColours) {
            break;
        }
        if (!indices.contains(p)) {
            indices.emplace(p, static_cast<char>(palette.size()));
            palette.push_back(p);
        }
    }
    const bool paletted = allowed == TPngColours::Palette && palette.size() <= MaxPaletteColours;
    std::string raw;
    for (int y = 0; y < icon.Size; ++y) {
        raw.push_back(0);
        for (int x = 0; x < icon.Size; ++x) {
            const std::uint32_t p = icon.Argb[static_cast<std::size_t>(y * icon.Size + x)];
            if (paletted) {
                raw.push_back(indices.at(p));
                continue;
            }
            for (const unsigned shift : {16U, 8U, 0U, 24U}) {
                raw.push_back(static_cast<char>((p >> shift) & 0xFFU));
            }
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
              Z_BEST_COMPRESSION);
    packed.resize(packedSize);

    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(icon.Size));
    PutBigEndian(header, static_cast<std::uint32_t>(icon.Size));
    // 8 bits, the colour type, deflate, no filter, no interlace
    header += std::string{8, paletted ? PaletteColours : RgbaColours, 0, 0, 0};
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    if (paletted) {
        std::string colours;
        std::string alphas;
        for (const std::uint32_t p : palette) {
            for (const unsigned shift : {16U, 8U, 0U}) {
                colours.push_back(static_cast<char>((p >> shift) & 0xFFU));
            }
            alphas.push_back(static_cast<char>((p >> 24U) & 0xFFU));
        }
        PutChunk(png, "PLTE", colours);
        PutChunk(png, "tRNS", alphas);
    }
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    return png;
}

std::string Hex(const smiley::TColour& c) {
    // Room for "#", six digits and the closing null, as long as each component is at most 255.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.R, c.G, c.B);
    return text;
}

// The same shape on a 256-unit canvas; the outline is a stroke centred inside the disc's edge.
std::string Svg() {
    using namespace smiley;
    constexpr double Side = 256;
    // A point on the smile's circle. SVG's y axis points down, so angles grow clockwise on screen
    // and 90 degrees is the lowest point.
    const auto at = [](double degrees, char axis) {
        const double radians = degrees * std::numbers::pi / 180.0;
        return Side * (axis == 'x' ? CentreX + SmileRadius * std::cos(radians)
                                   : CentreY + SmileRadius * std::sin(radians));
    };
    std::ostringstream svg;
    // The radius is reduced by half the stroke, so the stroke's outer edge lands exactly on the
    // disc's radius.
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
           "viewBox=\"0 0 256 256\">\n"
        << "  <circle cx=\"" << Side * CentreX << "\" cy=\"" << Side * CentreY << "\" r=\""
        << Side * (Radius - OutlineWidth / 2) << "\" fill=\"" << Hex(Face) << "\" stroke=\""
        << Hex(Ink) << "\" stroke-width=\"" << Side * OutlineWidth << "\"/>\n";
    for (const double eyeX : {CentreX - EyeOffsetX, CentreX + EyeOffsetX}) {
        svg << "  <ellipse cx=\"" << Side * eyeX << "\" cy=\"" << Side * EyeY << "\" rx=\""
            << Side * EyeRadiusX << "\" ry=\"" << Side * EyeRadiusY << "\" fill=\"" << Hex(Ink)
            << "\"/>\n";
    }
    // The flags "0 0 1" choose the shorter arc in the direction of growing angles. They fit while
    // SmileToDegrees is less than 180 degrees past SmileFromDegrees.
    svg << "  <path d=\"M " << at(SmileFromDegrees, 'x') << ' ' << at(SmileFromDegrees, 'y')
        << " A " << Side * SmileRadius << ' ' << Side * SmileRadius << " 0 0 1 "
        << at(SmileToDegrees, 'x') << ' ' << at(SmileToDegrees, 'y') << "\" fill=\"none\" stroke=\""
        << Hex(Ink) << "\" stroke-width=\"" << Side * SmileWidth
        << "\" stroke-linecap=\"round\"/>\n"
        << "</svg>\n";
    return svg.str();
}

void PutLittleEndian(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((v >> static_cast<unsigned>(8 * i)) & 0xFFU));
    }
}

// An ICO file that holds one PNG, as browsers and hosts that look for /favicon.ico read it.
std::string EncodeIco(const TIcon& icon) {
    const std::string png = EncodePng(icon, TPngColours::Rgba);
    constexpr std::uint32_t HeaderBytes = 6 + 16;
    constexpr std::uint32_t BitsPerPixel = 32;
    std::string ico;
    PutLittleEndian(ico, 0, 2);                  // reserved
    PutLittleEndian(ico, 1, 2);                  // an icon, not a cursor
    PutLittleEndian(ico, 1, 2);                  // one image
    ico.push_back(static_cast<char>(icon.Size)); // width and height, 0 meaning 256
    ico.push_back(static_cast<char>(icon.Size));
    PutLittleEndian(ico, 0, 2); // no palette, reserved
    PutLittleEndian(ico, 1, 2); // colour planes
    PutLittleEndian(ico, BitsPerPixel, 2);
    PutLittleEndian(ico, static_cast<std::uint32_t>(png.size()), 4);
    PutLittleEndian(ico, HeaderBytes, 4);
    return ico + png;
}

// A maskable icon: the smiley smaller, on the page's black to the very edges, so that whatever
// shape a launcher cuts (a circle of 80% of the side at the least) leaves the whole face.
constexpr double MaskableSmileyShare = 0.8;
constexpr std::uint32_t PageBackground = 0xFF000000U;

TIcon DrawMaskableIcon(int size) {
    const int inner = static_cast<int>(std::lround(size * MaskableSmileyShare));
    const int offset = (size - inner) / 2;
    const TIcon smiley = DrawIcon(inner);
    TIcon icon{size,
               std::vector<std::uint32_t>(static_cast<std::size_t>(size * size), PageBackground)};
    constexpr std::uint32_t Full = 255;
    for (int y = 0; y < inner; ++y) {
        for (int x = 0; x < inner; ++x) {
            const std::uint32_t p = smiley.Argb[static_cast<std::size_t>(y * inner + x)];
            const std::uint32_t alpha = p >> 24U;
            std::uint32_t blended = PageBackground;
            for (const unsigned shift : {16U, 8U, 0U}) {
                const std::uint32_t over = (p >> shift) & 0xFFU;
                const std::uint32_t under = (PageBackground >> shift) & 0xFFU;
                const std::uint32_t mixed =
                    (over * alpha + under * (Full - alpha) + Full / 2) / Full;
                blended = (blended & ~(0xFFU << shift)) | (mixed << shift);
            }
            icon.Argb[static_cast<std::size_t>((y + offset) * size + x + offset)] = blended;
        }
    }
    return icon;
}

// False when the file cannot be opened or written; a folder that cannot be made throws instead.
// Binary mode keeps the line-end bytes in the PNG signature as they are.
bool Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// The page's icons: the sizes the manifest names, a maskable one and the favicon.
constexpr int PageIconSizes[] = {192, 512};
constexpr int MaskableIconSize = 512;
constexpr int FaviconSize = 32;

bool WritePageIcons(const std::filesystem::path& folder) {
    bool written = true;
    for (const int size : PageIconSizes) {
        written =
            Write(folder / ("icon-" + std::to_string(size) + ".png"), EncodePng(DrawIcon(size))) &&
            written;
    }
    written = Write(folder / ("icon-maskable-" + std::to_string(MaskableIconSize) + ".png"),
                    EncodePng(DrawMaskableIcon(MaskableIconSize))) &&
              written;
    return Write(folder / "favicon.ico", EncodeIco(DrawIcon(FaviconSize))) && written;
}

} // namespace
} // namespace platterun

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--page") {
        if (!platterun::WritePageIcons(argv[2])) {
            std::cerr << "make_icons: cannot write into " << argv[2] << '\n';
            return 1;
        }
        return 0;
    }
    if (argc < 4) {
        std::cerr << "usage: make_icons OUTPUT-FOLDER APP-ID SIZE...\n"
                     "       make_icons --page OUTPUT-FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::string id = argv[2];
    bool written = true;
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0) {
            std::cerr << "make_icons: " << argv[i] << " is not an icon size\n";
            return 2;
        }
        const std::string dimensions = std::to_string(size) + "x" + std::to_string(size);
        written = platterun::Write(folder / dimensions / "apps" / (id + ".png"),
                                   platterun::EncodePng(platterun::DrawIcon(size))) &&
                  written;
    }
    written =
        platterun::Write(folder / "scalable" / "apps" / (id + ".svg"), platterun::Svg()) && written;
    if (!written) {
        std::cerr << "make_icons: cannot write into " << folder << '\n';
        return 1;
    }
    return 0;
}
