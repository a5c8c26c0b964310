// The stored games played in WebAssembly, under node, with the page's own texts:
//   replay_wasm FILE FRAME.ppm
// prints what the desktop's replay tool prints (the caption, then the outcome), writes the last
// frame, and fails when the outcome differs from the one the file stores.
#include <fstream>
#include <iostream>
#include <sstream>

#include "ppm.hpp"
#include "render/composer.hpp"
#include "render/coverage_table.hpp"
#include "render/sprite_sheet.hpp"
#include "replay/replay.hpp"
#include "web/drawn_texts.hpp"

int main(int argc, char** argv) {
    using namespace platterun;
    if (argc != 3) {
        std::cerr << "usage: replay_wasm FILE FRAME.ppm\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::ostringstream text;
    text << in.rdbuf();
    const TParsedReplay parsed = ParseReplay(text.str());
    if (!parsed.Replay) {
        std::cerr << "replay_wasm: " << argv[1] << ": " << parsed.Error << '\n';
        return 1;
    }
    const TPlayback played = Play(*parsed.Replay);
    std::string summary;
    AppendSummary(summary, played.Summary);
    std::cout << played.Caption.View() << '\n' << summary;

    const TRaster sheet = LoadSheet();
    const TRaster background = BuildBackground(sheet);
    const TArt art = MakeArt(sheet, background);
    TCoverageTable texts(DrawnTexts());
    TRaster frame(FieldSize, FieldSize);
    TCanvas canvas(frame, texts);
    ComposeFrame(played.Game, art, canvas);
    if (!WritePpm(frame, argv[2])) {
        std::cerr << "replay_wasm: cannot write " << argv[2] << '\n';
        return 1;
    }
    if (parsed.Replay->Expected && *parsed.Replay->Expected != played.Summary) {
        std::string expected;
        AppendSummary(expected, *parsed.Replay->Expected);
        std::cerr << "replay_wasm: " << argv[1] << " should come to\n" << expected;
        return 1;
    }
    return 0;
}
