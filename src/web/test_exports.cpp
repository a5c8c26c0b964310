// What the tests and measurements of the page read and do besides, built only into the test
// page's module, never the players': the game's state and its digest, the input record of the
// ticks so far in the replay format, the measurements' levers (a crowded floor, playing on
// through hits), and a fault.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "common/levers.hpp"
#include "replay/replay.hpp"
#include "web/page_exports.hpp"

using namespace platterun;

namespace {

std::string Record;
std::optional<TLevers> Levers;

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void pr_test_record_seed(std::uint32_t seedHigh, std::uint32_t seedLow) {
    Record.clear();
    AppendSeed(Record, (std::uint64_t{seedHigh} << 32U) | seedLow);
}

// Called after every tick: adds its input to the record.
EMSCRIPTEN_KEEPALIVE void pr_test_note_tick() {
    AppendTick(Record, ThePage().Ticks() - 1, ThePage().LastInput());
}

EMSCRIPTEN_KEEPALIVE const char* pr_test_record() {
    static std::string whole;
    whole = Record;
    AppendTickCount(whole, ThePage().Ticks());
    return whole.c_str();
}

EMSCRIPTEN_KEEPALIVE std::uint32_t pr_test_ticks() {
    return static_cast<std::uint32_t>(ThePage().Ticks());
}

EMSCRIPTEN_KEEPALIVE std::int32_t pr_test_state() {
    return ThePage().Game().GameState;
}

EMSCRIPTEN_KEEPALIVE std::int32_t pr_test_player_x() {
    return ThePage().Game().PlayerX;
}

EMSCRIPTEN_KEEPALIVE std::int32_t pr_test_player_y() {
    return ThePage().Game().PlayerY;
}

EMSCRIPTEN_KEEPALIVE std::uint32_t pr_test_plates() {
    return static_cast<std::uint32_t>(ThePage().Game().Dishes.size());
}

// The digest of the whole game, as the replays give it, in decimal.
EMSCRIPTEN_KEEPALIVE const char* pr_test_digest() {
    static std::string text;
    text = std::to_string(Digest(ThePage().Game()));
    return text.c_str();
}

// Every game from the next one on starts with this many plates, and plays on through hits when
// playOn is not 0: a game to measure.
EMSCRIPTEN_KEEPALIVE void pr_test_levers(std::int32_t plates, std::int32_t playOn) {
    Levers.emplace(plates, playOn != 0);
    ThePage().UseLevers(&*Levers);
}
}

extern "C" {

// A fault in the middle of a game, as a broken build would have one.
EMSCRIPTEN_KEEPALIVE void pr_test_fault() {
    std::abort();
}
}
