/*
 * Checks an XPM image against its own header while turning it into a raster. ReadXpm reads the
 * header, then the colour entries into a palette through ParseEntry and ParseColour, then looks up
 * each pixel's key there. The helpers report failure as false, and ReadXpm turns that into a
 * TXpmError quoting the line. Each stage relies on the checks before it, so the order matters.
 */
#include "render/xpm.hpp"

#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace platterun {

namespace {

// The colour field of an entry; the others (m, g4, g, s) describe other visuals.
constexpr std::string_view ColourField = "c";
constexpr std::size_t HexDigits = 6;
constexpr int Hex = 16;

std::string Quoted(const char* line) {
    return std::string("\"") + line + "\"";
}

// The colour after "c" as #RRGGBB, or nothing: names and None are not this game's art.
bool ParseColour(const std::string& value, TPixel& pixel) {
    if (value.size() != 1 + HexDigits || value[0] != '#') {
        return false;
    }
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; i < value.size(); ++i) {
        const char c = value[i];
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            return false;
        }
        // Each digit shifts the earlier ones up by four bits: #FF8000 ends as 0xFF8000, which
        // splits into red 255, green 128 and blue 0.
        rgb = rgb * Hex + digit;
    }
    pixel = Rgb(rgb >> 16U, (rgb >> 8U) & 0xFFU, rgb & 0xFFU);
    return true;
}

// The entry after its key: pairs of a visual's name and its colour; the colour one counts.
bool ParseEntry(std::string_view rest, TPixel& pixel) {
    std::istringstream fields{std::string(rest)};
    std::vector<std::string> words;
    for (std::string word; fields >> word;) {
        words.push_back(word);
    }
    // An odd count leaves a name without its colour, and the loop below reads words[i + 1]
    // unchecked.
    if (words.empty() || words.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < words.size(); i += 2) {
        if (words[i] == ColourField) {
            // The first "c" decides, even if its colour is unreadable. In "m white c #FF0000" the
            // pair at 0 is passed over and the one at 2 is used.
            return ParseColour(words[i + 1], pixel);
        }
    }
    return false;
}

} // namespace

TRaster ReadXpm(std::span<const char* const> lines) {
    if (lines.empty()) {
        throw TXpmError("XPM image with no header");
    }
    std::istringstream header(lines[0]);
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t colours = 0;
    std::int32_t charsPerPixel = 0;
    // Only the first four numbers are read; anything after them in the header is ignored.
    if (!(header >> width >> height >> colours >> charsPerPixel) || width < 1 || height < 1 ||
        colours < 1 || charsPerPixel < 1) {
        throw TXpmError("XPM header " + Quoted(lines[0]) +
                        " is not \"width height colours chars_per_pixel\", each at least 1");
    }
    const auto keyLength = static_cast<std::size_t>(charsPerPixel);
    const auto firstRow = static_cast<std::size_t>(1 + colours);
    // Checked before any entry or row is indexed: 10 colours and a height of 288 need 1 + 10 + 288
    // = 299 lines.
    if (lines.size() < firstRow + static_cast<std::size_t>(height)) {
        throw TXpmError("XPM header " + Quoted(lines[0]) + " asks for " +
                        std::to_string(colours + height) + " lines after it; the image has " +
                        std::to_string(lines.size() - 1));
    }

    // The transparent comparison lets find take a string_view, so no string is built for each
    // pixel.
    std::map<std::string, TPixel, std::less<>> palette;
    for (std::size_t i = 1; i < firstRow; ++i) {
        const std::string_view entry = lines[i];
        TPixel pixel = 0;
        // The key is cut by length, not at a space, because a space may itself be a key. The
        // length test comes first, as substr throws when it starts past the end.
        if (entry.size() <= keyLength || !ParseEntry(entry.substr(keyLength), pixel)) {
            throw TXpmError("XPM colour entry " + std::to_string(i) + " " + Quoted(lines[i]) +
                            " is not a key of " + std::to_string(keyLength) +
                            (keyLength == 1 ? " character" : " characters") +
                            " and a colour \"c #RRGGBB\"");
        }
        // emplace leaves an existing key as it is and returns false, which is how a duplicate
        // shows.
        if (!palette.emplace(std::string(entry.substr(0, keyLength)), pixel).second) {
            throw TXpmError("XPM colour entry " + std::to_string(i) + " " + Quoted(lines[i]) +
                            " repeats a key of an earlier entry");
        }
    }

    TRaster raster(width, height);
    const std::size_t rowLength = static_cast<std::size_t>(width) * keyLength;
    for (std::int32_t y = 0; y < height; ++y) {
        const char* line = lines[firstRow + static_cast<std::size_t>(y)];
        const std::string_view row = line;
        const auto rowError = [&](const std::string& what) {
            return TXpmError("XPM row " + std::to_string(y + 1) + " " + Quoted(line) + " " + what);
        };
        // An exact length keeps each substr below inside the row: 3 pixels with keys of 2
        // characters need 6.
        if (row.size() != rowLength) {
            throw rowError("is not " + std::to_string(rowLength) + " characters long");
        }
        for (std::int32_t x = 0; x < width; ++x) {
            const auto found =
                palette.find(row.substr(static_cast<std::size_t>(x) * keyLength, keyLength));
            if (found == palette.end()) {
                throw rowError("has a key with no colour entry at pixel " + std::to_string(x + 1));
            }
            raster.Set(x, y, found->second);
        }
    }
    return raster;
}

} // namespace platterun
