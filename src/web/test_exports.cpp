// What the tests and measurements of the page read and do besides, built only into the test
// page's module, never the players': the game's state, the input record of the ticks so far in
// the replay format, a crowded floor that plays on through hits, and a fault.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "replay/replay.hpp"
#include "web/page_exports.hpp"

using namespace platterun;

namespace {

std::string Record;
std::uint64_t Ticks = 0;

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void pr_test_record_seed(std::uint32_t seedHigh, std::uint32_t seedLow) {
    Record.clear();
    Ticks = 0;
    AppendSeed(Record, (std::uint64_t{seedHigh} << 32U) | seedLow);
}

// Called after every tick: adds its input to the record.
EMSCRIPTEN_KEEPALIVE void pr_test_note_tick() {
    AppendTick(Record, Ticks++, ThePage().LastInput());
}

EMSCRIPTEN_KEEPALIVE const char* pr_test_record() {
    static std::string whole;
    whole = Record;
    AppendTickCount(whole, Ticks);
    return whole.c_str();
}

EMSCRIPTEN_KEEPALIVE std::uint32_t pr_test_ticks() {
    return static_cast<std::uint32_t>(Ticks);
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

// Adds plates to the floor, for measuring a crowded frame.
EMSCRIPTEN_KEEPALIVE void pr_test_crowd(std::int32_t plates) {
    TGame& game = ThePage().MutableGame();
    for (std::int32_t i = 0; i < plates; ++i) {
        game.Dishes.emplace_back();
        SpawnDish(game, game.Dishes.size() - 1, ThePage().Random());
    }
}

// A hit does not end a measured game, and its count of plates stays as it was crowded.
EMSCRIPTEN_KEEPALIVE void pr_test_play_on() {
    TGame& game = ThePage().MutableGame();
    if (game.GameState == gsGameOver) {
        game.GameState = gsPlaying;
    }
    game.AddDishRequested = 0;
}
}

extern "C" {

// A fault in the middle of a game, as a broken build would have one.
EMSCRIPTEN_KEEPALIVE void pr_test_fault() {
    std::abort();
}
}
