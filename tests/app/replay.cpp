// Replays a game recorded by the window (or any replay file) and shows how it ended:
//   replay FILE [FRAME.ppm [SCENE.ppm]]
// prints the caption the window showed at the end, then the score, the ticks of the hits and
// the digest of the final state; with FRAME it also writes the frame the window showed last,
// and with SCENE the floor, the waiter and the plates of that frame as a game in play shows
// them, without the texts of a game over.
//   replay --captions FILE
// prints every caption the window showed, one a line, each time it changed.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

#include "render/art_set.hpp"
#include "render/ppm.hpp"
#include "replay/replay.hpp"

namespace {

// The captions of the game in the order the window showed them.
void PrintCaptions(const platterun::TReplay& replay) {
    using namespace platterun;
    TGame game;
    TRandomGenerator random(replay.Seed);
    TCaption shown = TCaption::Title();
    std::cout << shown.View() << '\n';
    ForEachTick(replay, [&](std::uint64_t, const TInput& input) {
        const auto caption = Advance(game, input, random);
        if (caption && *caption != shown) {
            shown = *caption;
            std::cout << shown.View() << '\n';
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    using namespace platterun;
    const bool captions = argc == 3 && std::string_view(argv[1]) == "--captions";
    if (argc < 2 || argc > 4) {
        std::cerr << "usage: replay FILE [FRAME.ppm [SCENE.ppm]] | replay --captions FILE\n";
        return 2;
    }
    if (captions) {
        ++argv;
    }
    std::ifstream in(argv[1]);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        std::cerr << "replay: cannot read " << argv[1] << '\n';
        return 1;
    }
    const TParsedReplay parsed = ParseReplay(text.str());
    if (!parsed.Replay) {
        std::cerr << "replay: " << argv[1] << ": " << parsed.Error << '\n';
        return 1;
    }
    if (captions) {
        PrintCaptions(*parsed.Replay);
        return 0;
    }
    const TPlayback played = Play(*parsed.Replay);
    std::string summary;
    AppendSummary(summary, played.Summary);
    std::cout << played.Caption.View() << '\n' << summary;
    if (argc >= 3) {
        try {
            TArtSet art;
            TRaster frame(FieldSize, FieldSize);
            TCanvas canvas(frame, art.Face);
            TGame scene = played.Game;
            scene.GameState = gsPlaying;
            for (int picture = 2; picture < argc; ++picture) {
                ComposeFrame(picture == 2 ? played.Game : scene, art.Art, canvas);
                if (!WritePpm(frame, argv[picture])) {
                    std::cerr << "replay: cannot write " << argv[picture] << '\n';
                    return 1;
                }
            }
        } catch (const std::exception& error) {
            std::cerr << "replay: " << error.what() << '\n';
            return 1;
        }
    }
    return 0;
}
