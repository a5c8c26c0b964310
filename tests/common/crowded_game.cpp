// The desktop's side of the page's crowded_same_game case: a game as the desktop's measurement
// build plays it, through the session and the measurements' levers, on a clock that reads 20 ms
// more at every step:
//   crowded_game PLATES SEED TICKS
// Space is held at the first tick, which starts the game with PLATES plates; the waiter then
// stands still and plays on through every hit. Prints the ticks, the plates and the game's
// digest at the end, as the page's test module gives them.
#include <charconv>
#include <cstdio>
#include <string_view>

#include "common/levers.hpp"
#include "replay/replay.hpp"

namespace {

using namespace platterun;

template <class T> bool Read(const char* text, T& value) {
    const std::string_view view(text);
    const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
    return result.ec == std::errc() && result.ptr == view.data() + view.size();
}

} // namespace

int main(int argc, char** argv) {
    std::int32_t plates = 0;
    std::uint64_t seed = 0;
    std::uint64_t ticks = 0;
    if (argc != 4 || !Read(argv[1], plates) || !Read(argv[2], seed) || !Read(argv[3], ticks) ||
        ticks == 0) {
        std::fputs("usage: crowded_game PLATES SEED TICKS\n", stderr);
        return 2;
    }
    TCrowdedGame game(plates, seed);
    while (game.Session().Ticks() < ticks) {
        game.Step();
    }
    const TGame& end = game.Session().Game();
    std::printf("ticks %llu plates %zu digest %llu\n",
                static_cast<unsigned long long>(game.Session().Ticks()), end.Dishes.size(),
                static_cast<unsigned long long>(Digest(end)));
    return 0;
}
