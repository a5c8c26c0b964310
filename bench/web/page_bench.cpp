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

namespace {

using namespace platterun;

constexpr std::uint64_t Seed = 1218;
constexpr int WarmUpTicks = 200;
constexpr int TicksPerRound = 2000;
constexpr int Rounds = 5;

// Mean microseconds per tick and frame in each round.
std::vector<double> Measure(int plates) {
    TCrowdedGame game(plates, Seed);
    std::size_t damage = 0;
    const auto step = [&] { damage += game.Step().Damage.size(); };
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
