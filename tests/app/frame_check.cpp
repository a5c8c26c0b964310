// Checks a screenshot of the game's client area (binary PPM) against frames composed here:
//   frame_check title SHOT      the title screen, exactly
//   frame_check start SHOT      the floor with only the waiter on it, at the start position
//   frame_check player SHOT     finds the waiter wherever it stands; prints its X Y
//   frame_check game-over SHOT  the game-over texts stand over the scene
#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "render/art_set.hpp"

namespace platterun {
namespace {

std::optional<TRaster> ReadPpm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    if (!in || magic != "P6" || maximum != 255) {
        return std::nullopt;
    }
    TRaster raster(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            unsigned char rgb[3];
            in.read(reinterpret_cast<char*>(rgb), 3);
            raster.Set(x, y, Rgb(rgb[0], rgb[1], rgb[2]));
        }
    }
    return in ? std::optional(std::move(raster)) : std::nullopt;
}

// Number of pixels that differ, and the box around them.
struct TDifference {
    std::int64_t Count = 0;
    TRect Box{FieldSize, FieldSize, -1, -1};
};

TDifference Compare(const TRaster& a, const TRaster& b) {
    TDifference d;
    for (std::int32_t y = 0; y < FieldSize; ++y) {
        for (std::int32_t x = 0; x < FieldSize; ++x) {
            if (a.At(x, y) != b.At(x, y)) {
                ++d.Count;
                d.Box = {std::min(d.Box.Left, x), std::min(d.Box.Top, y),
                         std::max(d.Box.Right, x + 1), std::max(d.Box.Bottom, y + 1)};
            }
        }
    }
    return d;
}

// Every place where all of the waiter's opaque pixels show its picture; the one such place.
std::optional<std::pair<std::int32_t, std::int32_t>> FindWaiter(const TRaster& shot,
                                                                const TRaster& sheet) {
    std::vector<std::pair<std::int32_t, std::int32_t>> opaque;
    for (std::int32_t v = 0; v < SpriteSize; ++v) {
        for (std::int32_t u = 0; u < SpriteSize; ++u) {
            if (sheet.At(MaskColumn + u, PlayerRow + v) == White) {
                opaque.emplace_back(u, v);
            }
        }
    }
    std::optional<std::pair<std::int32_t, std::int32_t>> found;
    for (std::int32_t y = PlayerMin; y <= PlayerMax; ++y) {
        for (std::int32_t x = PlayerMin; x <= PlayerMax; ++x) {
            const bool match = std::all_of(opaque.begin(), opaque.end(), [&](const auto& p) {
                return shot.At(x + p.first, y + p.second) ==
                       sheet.At(PictureColumn + p.first, PlayerRow + p.second);
            });
            if (match && found) {
                return std::nullopt;
            }
            if (match) {
                found.emplace(x, y);
            }
        }
    }
    return found;
}

// Pixels that both game-over texts cover fully, yet the shot does not show black.
std::int64_t InkedAsGameOver(const TRaster& shot, TTextFace& face) {
    std::int64_t wrong = 0;
    for (const auto& [text, size, top] : {std::tuple{GameOverText, LargeTextSize, LargeTextTop},
                                          std::tuple{HintText, SmallTextSize, SmallTextTop}}) {
        const TCoverage& glyphs = face.Text(text, size);
        const std::int32_t left = TextCentreX - glyphs.Width / 2;
        for (std::int32_t y = 0; y < glyphs.Height; ++y) {
            for (std::int32_t x = 0; x < glyphs.Width; ++x) {
                const bool full =
                    glyphs.Alpha[static_cast<std::size_t>(y * glyphs.Width + x)] == 255;
                wrong += full && shot.At(left + x, top + y) != Black ? 1 : 0;
            }
        }
    }
    return wrong;
}

int Run(const std::string& mode, const TRaster& shot) {
    if (shot.Width() != FieldSize || shot.Height() != FieldSize) {
        std::cerr << "frame_check: the screenshot is " << shot.Width() << " x " << shot.Height()
                  << ", not the field\n";
        return 1;
    }
    TArtSet loaded;
    const TRaster& sheet = loaded.Sheet;
    const TArt& art = loaded.Art;
    TTextFace& face = loaded.Face;
    TRaster frame(FieldSize, FieldSize);
    TCanvas canvas(frame, face);
    TGame game;

    if (mode == "title") {
        ComposeFrame(game, art, canvas);
        const TDifference d = Compare(shot, frame);
        std::cout << d.Count << " pixels differ from the title screen\n";
        return d.Count == 0 ? 0 : 1;
    }
    if (mode == "start") {
        game.GameState = gsPlaying;
        game.PlayerX = PlayerStart;
        game.PlayerY = PlayerStart;
        ComposeFrame(game, art, canvas);
        const TDifference d = Compare(shot, frame);
        std::cout << d.Count << " pixels differ from the floor with the waiter at the start\n";
        return d.Count == 0 ? 0 : 1;
    }
    if (mode == "player") {
        const auto found = FindWaiter(shot, sheet);
        if (!found) {
            std::cerr << "frame_check: no single place shows the waiter\n";
            return 1;
        }
        std::cout << found->first << ' ' << found->second << '\n';
        return 0;
    }
    if (mode == "game-over") {
        const std::int64_t inked = InkedAsGameOver(shot, face);
        std::cout << inked << " fully inked pixels of the game-over texts are not black\n";
        return inked == 0 ? 0 : 1;
    }
    std::cerr << "frame_check: unknown mode " << mode << '\n';
    return 2;
}

} // namespace
} // namespace platterun

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: frame_check title|start|player|game-over SHOT.ppm\n";
        return 2;
    }
    const auto shot = platterun::ReadPpm(argv[2]);
    if (!shot) {
        std::cerr << "frame_check: cannot read " << argv[2] << '\n';
        return 2;
    }
    return platterun::Run(argv[1], *shot);
}
