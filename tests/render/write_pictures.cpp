// Writes the sprite contact sheet (8x) and one picture of each screen as PPM files into a folder,
// so that the art and the screens can be looked at; scripts/update-pictures makes the PNGs of
// docs/.
#include <filesystem>
#include <iostream>

#include "ppm.hpp"
#include "render/art_set.hpp"

namespace platterun {
namespace {

constexpr int ContactScale = 8;

// The floor tile, the waiter and the four plates side by side, their masks below.
TRaster ContactSheet(const TRaster& sheet) {
    const std::int32_t rows[] = {FloorRow,   PlayerRow,  DishRow(0),
                                 DishRow(1), DishRow(2), DishRow(3)};
    TRaster contact(SpriteSize * static_cast<std::int32_t>(std::size(rows)), 2 * SpriteSize);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto x = static_cast<std::int32_t>(i) * SpriteSize;
        BitBlt(contact, x, 0, SpriteSize, SpriteSize, sheet, PictureColumn, rows[i]);
        BitBlt(contact, x, SpriteSize, SpriteSize, SpriteSize, sheet, MaskColumn, rows[i]);
    }
    return contact;
}

// A game some seconds in: the waiter dodging, plates flying in from every corner.
TGame MidGame() {
    TGame game;
    game.GameState = gsPlaying;
    game.PlayerX = 210;
    game.PlayerY = 250;
    game.Score = 7;
    game.Dishes = {{120, 96, 50, 48, 0},    {330, 140, -60, 57, 1}, {64, 330, 45, -41, 2},
                   {300, 360, -52, -55, 3}, {-20, 40, 40, 40, 1},   {440, 452, 70, 70, 0}};
    return game;
}

int Run(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    TArtSet art;
    TRaster frame(FieldSize, FieldSize);
    TCanvas canvas(frame, art.Face);

    bool written = WritePpm(ContactSheet(art.Sheet), folder / "sprites.ppm", ContactScale);
    TGame game = MidGame();
    for (const auto& [state, name] :
         {std::pair{gsTitle, "title"}, {gsPlaying, "playing"}, {gsGameOver, "game-over"}}) {
        game.GameState = state;
        ComposeFrame(game, art.Art, canvas);
        written = WritePpm(frame, folder / (std::string(name) + ".ppm")) && written;
    }
    if (!written) {
        std::cerr << "write_pictures: cannot write into " << folder << '\n';
        return 1;
    }
    return 0;
}

} // namespace
} // namespace platterun

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_pictures FOLDER\n";
        return 2;
    }
    try {
        return platterun::Run(argv[1]);
    } catch (const std::exception& error) {
        std::cerr << "write_pictures: " << error.what() << '\n';
        return 1;
    }
}
