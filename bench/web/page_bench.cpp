// What a tick costs the rules and the composer, the same source built for the desktop and for
// the page (WebAssembly under node), so that the two can be measured side by side:
//   page_bench [PLATES...]        (100 and 1000 unless given)
//   page_bench --on-request PLATES
// For each count it plays a game started with that many plates on through hits, the waiter
// standing still, with the levers of every measurement and a tick every 20 ms of the game's
// clock (so the timer adds a plate every 100 ticks, as in any game), and prints the mean
// microseconds of a step (a tick and its frame) over several rounds of TicksPerRound ticks. The
// rounds start after the game's first minute: an engine that compiles hot code again as it runs
// (WebAssembly's) has by then compiled what a player's game runs on.
// With --on-request it starts the same game and says "ready"; then it reads lines: "N" plays N
// more ticks one after the other and prints their microseconds a tick; "paced N W" plays N ticks
// at the game's own pace, one every 20 ms of the real clock as a player's game has them, and
// prints the microseconds a tick of each W of them, the waits between ticks left out; "0" prints
// the game's ticks, plates and digest, as the page's test module gives them. The page's
// measurement (measure_page.js) plays the same ticks of the same game in the page beside it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "common/levers.hpp"
#include "replay/replay.hpp"

namespace {

using namespace platterun;

constexpr std::uint64_t Seed = 1218;
// A minute of play at 50 ticks a second.
constexpr int WarmUpTicks = 3000;
constexpr int TicksPerRound = 2000;
constexpr int Rounds = 5;

// Every step's damage is counted, so that no compiler leaves the composing out.
std::size_t DamageSeen = 0;

void Play(TCrowdedGame& game, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        DamageSeen += game.Step().Damage.size();
    }
}

// Mean microseconds a tick of so many ticks of the game.
double TimeTicks(TCrowdedGame& game, int ticks) {
    const auto start = std::chrono::steady_clock::now();
    Play(game, ticks);
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / ticks;
}

// Mean microseconds per tick and frame in each round.
std::vector<double> Measure(int plates) {
    TCrowdedGame game(plates, Seed);
    Play(game, WarmUpTicks);
    std::vector<double> rounds;
    for (int round = 0; round < Rounds; ++round) {
        rounds.push_back(TimeTicks(game, TicksPerRound));
    }
    return rounds;
}

// Microseconds a tick of each group of so many ticks, played one every TickInterval of the
// real clock, each due at its deadline whatever the one before cost.
std::vector<double> TimePaced(TCrowdedGame& game, int ticks, int group) {
    std::vector<double> groups;
    double spent = 0;
    auto due = std::chrono::steady_clock::now();
    for (int i = 1; i <= ticks; ++i) {
        due += std::chrono::milliseconds(TickInterval);
        std::this_thread::sleep_until(due);
        const auto start = std::chrono::steady_clock::now();
        Play(game, 1);
        spent += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                     .count();
        if (i % group == 0) {
            groups.push_back(spent / group);
            spent = 0;
        }
    }
    return groups;
}

int OnRequest(int plates) {
    TCrowdedGame game(plates, Seed);
    std::puts("ready");
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        int ticks = 0;
        int group = 0;
        if (std::sscanf(line, "paced %d %d", &ticks, &group) == 2 && ticks > 0 && group > 0) {
            const char* gap = "";
            for (const double us : TimePaced(game, ticks, group)) {
                std::printf("%s%.3f", gap, us);
                gap = " ";
            }
            std::puts("");
        } else if (std::sscanf(line, "%d", &ticks) != 1 || ticks < 0) {
            std::fprintf(stderr, "page_bench: no such request: %s", line);
            return 1;
        } else if (ticks > 0) {
            std::printf("%.3f\n", TimeTicks(game, ticks));
        } else {
            const TGame& now = game.Session().Game();
            std::printf("ticks %llu plates %zu digest %llu\n",
                        static_cast<unsigned long long>(game.Session().Ticks()), now.Dishes.size(),
                        static_cast<unsigned long long>(Digest(now)));
        }
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--on-request") == 0) {
        return OnRequest(std::atoi(argv[2]));
    }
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
    if (DamageSeen == 0) {
        std::puts("no damage at all");
    }
    return 0;
}
