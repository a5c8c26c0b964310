// What a tick costs the rules and the composer, the same source built for the desktop and for
// the page (WebAssembly under node), so that the two can be measured side by side:
//   page_bench [PLATES...]      (100 and 1000 unless given)
// For each count it plays a game started with that many plates on through hits, the waiter
// standing still, with the levers of every measurement and a tick every 20 ms of the game's
// clock (so the timer adds a plate every 100 ticks, as in any game), and prints the mean
// microseconds of a step (a tick and its frame) over several rounds of TicksPerRound ticks after
// a warm-up.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/levers.hpp"
#include "common/session.hpp"
#include "render/composer.hpp"
#include "render/coverage_table.hpp"
#include "render/sprite_sheet.hpp"

namespace {

using namespace platterun;

constexpr std::uint64_t Seed = 1218;
constexpr int WarmUpTicks = 200;
constexpr int TicksPerRound = 2000;
constexpr int Rounds = 5;
// The clock's reading at the start: a tick is due at once.
constexpr std::uint32_t StartReading = 1000;

// Mean microseconds per tick and frame in each round.
std::vector<double> Measure(int plates) {
    const TRaster sheet = LoadSheet();
    const TRaster background = BuildBackground(sheet);
    const TArt art = MakeArt(sheet, background);
    // A game that plays on never shows a text.
    TCoverageTable texts({});
    TRaster frame(FieldSize, FieldSize);
    TCanvas canvas(frame, texts);
    std::uint32_t now = StartReading;
    TSession session(Seed, now, art, canvas);
    TLevers levers(plates, true);
    session.UseLevers(&levers);
    session.Step(now, TKeys{.Space = true});
    std::size_t damage = 0;
    const auto step = [&] {
        now += TickInterval;
        damage += session.Step(now, TKeys{}).Damage.size();
    };
    for (int i = 0; i < WarmUpTicks; ++i) {
        step();
    }
    std::vector<double> rounds;
    for (int round = 0; round < Rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < TicksPerRound; ++i) {
            step();
        }
        const std::chrono::duration<double, std::micro> spent =
            std::chrono::steady_clock::now() - start;
        rounds.push_back(spent.count() / TicksPerRound);
    }
    // The damage is used, so that no compiler leaves the composing out.
    if (damage == 0) {
        std::puts("no damage at all");
    }
    return rounds;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        counts.push_back(std::atoi(argv[i]));
    }
    if (counts.empty()) {
        counts = {100, 1000};
    }
    for (const int plates : counts) {
        std::vector<double> rounds = Measure(plates);
        std::sort(rounds.begin(), rounds.end());
        std::printf("%d plates: tick + compose %.1f us (fastest of %d rounds), median %.1f us\n",
                    plates, rounds.front(), Rounds, rounds[rounds.size() / 2]);
    }
    return 0;
}
