// Checks a screenshot of the game's client area (binary PPM) against frames composed here:
//   frame_check title SHOT      the title screen, exactly
//   frame_check start SHOT      the floor with only the waiter on it, at the start position
//   frame_check player SHOT     finds the waiter wherever it stands; prints its X Y
//   frame_check game-over SHOT [SCENE]
//                               the game-over texts stand over the scene: black where they
//                               cover fully, and where they cover nothing the scene SCENE (a
//                               picture of the same game in play) as it is
//   frame_check label SHOT TEXT what is not black in SHOT (any size) is TEXT, drawn letter by
//                               letter in white on black by the game's face at some size
#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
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

// Pixels that the game-over texts cover fully, yet the shot does not show black; and, with a
// scene, pixels that they do not cover at all, yet the shot does not show as the scene has them.
std::int64_t InkedAsGameOver(const TRaster& shot, TTextFace& face, const TRaster* scene) {
    std::vector<std::uint8_t> cover(static_cast<std::size_t>(FieldSize * FieldSize), 0);
    for (const auto& [text, size, top] : {std::tuple{GameOverText, LargeTextSize, LargeTextTop},
                                          std::tuple{HintText, SmallTextSize, SmallTextTop}}) {
        const TCoverage& glyphs = face.Text(text, size);
        const std::int32_t left = TextCentreX - glyphs.Width / 2;
        for (std::int32_t y = 0; y < glyphs.Height; ++y) {
            for (std::int32_t x = 0; x < glyphs.Width; ++x) {
                std::uint8_t& at =
                    cover[static_cast<std::size_t>((top + y) * FieldSize + left + x)];
                at = std::max(at, glyphs.Alpha[static_cast<std::size_t>(y * glyphs.Width + x)]);
            }
        }
    }
    std::int64_t wrong = 0;
    for (std::int32_t y = 0; y < FieldSize; ++y) {
        for (std::int32_t x = 0; x < FieldSize; ++x) {
            const std::uint8_t at = cover[static_cast<std::size_t>(y * FieldSize + x)];
            const bool unlike = (at == 255 && shot.At(x, y) != Black) ||
                                (at == 0 && scene && shot.At(x, y) != scene->At(x, y));
            wrong += unlike ? 1 : 0;
        }
    }
    return wrong;
}

// The box around every pixel of the raster that is not black; none when all are.
std::optional<TRect> InkBox(const TRaster& raster) {
    TRect box{raster.Width(), raster.Height(), -1, -1};
    for (std::int32_t y = 0; y < raster.Height(); ++y) {
        for (std::int32_t x = 0; x < raster.Width(); ++x) {
            if (raster.At(x, y) != Black) {
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
            }
        }
    }
    return box.Right < 0 ? std::nullopt : std::optional(box);
}

// True when the boxes are of one size and hold the same pixels.
bool SameInk(const TRaster& a, const TRect& inA, const TRaster& b, const TRect& inB) {
    const std::int32_t width = inA.Right - inA.Left;
    const std::int32_t height = inA.Bottom - inA.Top;
    if (width != inB.Right - inB.Left || height != inB.Bottom - inB.Top) {
        return false;
    }
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            if (a.At(inA.Left + x, inA.Top + y) != b.At(inB.Left + x, inB.Top + y)) {
                return false;
            }
        }
    }
    return true;
}

// Reads the shot's ink as the text: each size of the face, from the small text's up, draws the
// text letter by letter until its ink is taller than the shot's; the one that matches it pixel
// for pixel is the label's size.
int ReadLabel(const TRaster& shot, std::string_view text) {
    const auto ink = InkBox(shot);
    if (!ink) {
        std::cout << "nothing but black: no label\n";
        return 1;
    }
    const std::int32_t inkHeight = ink->Bottom - ink->Top;
    TArtSet loaded;
    for (int points = SmallTextSize;; ++points) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const TCoverage& letter = loaded.Face.Text(text.substr(i, 1), points);
            width += letter.Width;
            height = std::max(height, letter.Height);
        }
        TRaster drawn(std::max(width, 1), std::max(height, 1));
        TCanvas canvas(drawn, loaded.Face);
        canvas.SetBrushColor(Black);
        canvas.FillRect({0, 0, drawn.Width(), drawn.Height()});
        canvas.SetFontColor(White);
        canvas.SetFontSize(points);
        std::int32_t x = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            canvas.TextOut(x, 0, text.substr(i, 1));
            x += canvas.TextWidth(text.substr(i, 1));
        }
        const auto drawnInk = InkBox(drawn);
        if (drawnInk && drawnInk->Bottom - drawnInk->Top > inkHeight) {
            break;
        }
        if (drawnInk && SameInk(shot, *ink, drawn, *drawnInk)) {
            std::cout << "the label reads \"" << text << "\" at " << points << " pt\n";
            return 0;
        }
    }
    std::cout << "the label (" << ink->Right - ink->Left << " x " << inkHeight << " at "
              << ink->Left << ", " << ink->Top << ") is \"" << text << "\" at no size\n";
    return 1;
}

int Run(const std::string& mode, const TRaster& shot, const TRaster* scene) {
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
        const std::int64_t inked = InkedAsGameOver(shot, face, scene);
        std::cout << inked
                  << (scene ? " pixels are not the game-over texts over the scene\n"
                            : " fully inked pixels of the game-over texts are not black\n");
        return inked == 0 ? 0 : 1;
    }
    std::cerr << "frame_check: unknown mode " << mode << '\n';
    return 2;
}

} // namespace
} // namespace platterun

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const bool takesMore = mode == "label" || mode == "game-over";
    if (!(argc == 3 && mode != "label") && !(argc == 4 && takesMore)) {
        std::cerr << "usage: frame_check title|start|player|game-over SHOT.ppm\n"
                     "       frame_check game-over SHOT.ppm SCENE.ppm\n"
                     "       frame_check label SHOT.ppm TEXT\n";
        return 2;
    }
    const auto shot = platterun::ReadPpm(argv[2]);
    if (!shot) {
        std::cerr << "frame_check: cannot read " << argv[2] << '\n';
        return 2;
    }
    if (mode == "label") {
        return platterun::ReadLabel(*shot, argv[3]);
    }
    std::optional<platterun::TRaster> scene;
    if (argc == 4) {
        scene = platterun::ReadPpm(argv[3]);
        if (!scene || scene->Width() != platterun::FieldSize ||
            scene->Height() != platterun::FieldSize) {
            std::cerr << "frame_check: " << argv[3] << " is no picture of the field\n";
            return 2;
        }
    }
    return platterun::Run(argv[1], *shot, scene ? &*scene : nullptr);
}
