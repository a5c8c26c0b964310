// Finds seeds whose games the end-to-end tests can count on, by playing their plates through
// the rules, and checks that a seed still does what a test chose it for:
//   find_seeds calm|early-hit [COUNT]     prints the first COUNT seeds of that kind (default 5)
//   find_seeds check calm|early-hit SEED  exits 0 when SEED is of that kind
// A window's timer adds plates on ticks that depend on the machine, and plates that leave come
// back in the order they leave, so a seed is judged plate by plate: whenever the k-th plate of
// the game is thrown in, what it does in its own flight is fixed by the seed alone.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "game/constants.hpp"
#include "game/random.hpp"
#include "game/rules.hpp"

namespace platterun {
namespace {

// The window's two-second timer, in ticks of 20 ms.
constexpr std::int32_t TimerTicks = 100;
// A calm game keeps its plates off the waiter's walks for its first ticks. The window's timer
// throws one plate in every two seconds, which is 100 ticks, or as few as half that where a busy
// machine drops ticks; a plate that leaves (after 150 ticks at the least) is thrown in again.
// The k-th plate of a game can thus be thrown in no earlier than EarliestThrow(k), and only the
// rest of the calm ticks of its flight count.
constexpr std::int32_t CalmTicks = 300;
constexpr std::int32_t FewestTicksPerTimer = TimerTicks / 2;
constexpr std::int32_t ShortestFlight = 150;

// How many plates may have been thrown in by the end of the tick.
std::int32_t ThrownBy(std::int32_t tick) {
    if (tick < 0) {
        return 0;
    }
    return 1 + (tick + FewestTicksPerTimer - 1) / FewestTicksPerTimer +
           ThrownBy(tick - ShortestFlight);
}

std::int32_t EarliestThrow(std::int32_t k) {
    std::int32_t tick = 0;
    while (ThrownBy(tick) <= k) {
        ++tick;
    }
    return tick;
}

// The waiter's sprite wherever the tests walk him: from twenty steps left of the start to the right
// wall, and up to twenty steps up or down from the middle row.
constexpr std::int32_t StepsAside = 20;
constexpr TRect WalkedArea{PlayerStart - StepsAside * PlayerStep,
                           PlayerStart - StepsAside* PlayerStep, FieldSize,
                           PlayerStart + SpriteSize + StepsAside* PlayerStep};
// A calm game shows no plate at all for its first ticks, so that its first frames show only the
// floor and the waiter; the plates that can be thrown in by then are judged.
constexpr std::int32_t UnseenTicks = 100;

// An early hit: the first plate hits the waiter standing at the start within these ticks, late
// enough for a test to have let go of Space that started the game.
constexpr std::int32_t EarliestHit = 150;
constexpr std::int32_t LatestHit = 300;
constexpr std::uint64_t SeedsToTry = 100000000;
constexpr TRect SpriteBox{0, 0, SpriteSize, SpriteSize};

// The plates of a seed in the order the game throws them in.
class TPlates {
  public:
    explicit TPlates(std::uint64_t seed) : Random(seed) {}

    TGame Next() {
        TGame game;
        game.GameState = gsPlaying;
        game.PlayerX = PlayerStart;
        game.PlayerY = PlayerStart;
        game.Dishes.resize(1);
        SpawnDish(game, 0, Random);
        return game;
    }

  private:
    TRandomGenerator Random;
};

// Flies the one plate of `game` for up to `ticks` ticks or until it leaves, calling
// visit(tick, plate's sprite box, hit) after each tick.
template <typename TVisit> void Fly(TGame game, std::int32_t ticks, TVisit visit) {
    // A plate that leaves is thrown in again from the generator's next draws, which are the
    // next plate's: its own flight ends there.
    TRandomGenerator scratch(0);
    for (std::int32_t tick = 0; tick < ticks; ++tick) {
        Tick(game, TKeys{}, scratch);
        if (game.Score > 0) {
            return;
        }
        const TDish& dish = game.Dishes[0];
        if (!visit(tick, Offset(SpriteBox, dish.X, dish.Y), game.GameState == gsGameOver)) {
            return;
        }
        game.GameState = gsPlaying;
    }
}

bool Calm(std::uint64_t seed) {
    TPlates plates(seed);
    for (std::int32_t k = 0; EarliestThrow(k) < CalmTicks; ++k) {
        bool calm = true;
        Fly(plates.Next(), CalmTicks - EarliestThrow(k),
            [&](std::int32_t tick, const TRect& box, bool) {
                calm = !RectsOverlap(box, WalkedArea) &&
                       (EarliestThrow(k) + tick >= UnseenTicks || !RectsOverlap(box, FieldRect));
                return calm;
            });
        if (!calm) {
            return false;
        }
    }
    return true;
}

// The tick of the hit of the first plate on a waiter who stands at the start, or -1.
std::int32_t FirstHit(TGame game) {
    std::int32_t hit = -1;
    Fly(std::move(game), LatestHit, [&](std::int32_t tick, const TRect&, bool hits) {
        if (hits) {
            hit = tick;
        }
        return !hits;
    });
    return hit;
}

bool EarlyHit(std::uint64_t seed) {
    TPlates plates(seed);
    const std::int32_t hit = FirstHit(plates.Next());
    if (hit < EarliestHit) {
        return false;
    }
    // No later plate gets to the waiter first, nor in the same tick, whenever it comes.
    for (std::int32_t k = 1; EarliestThrow(k) < hit; ++k) {
        const std::int32_t other = FirstHit(plates.Next());
        if (other >= 0 && other <= hit) {
            return false;
        }
    }
    return true;
}

bool OfKind(const std::string& kind, std::uint64_t seed) {
    return kind == "calm" ? Calm(seed) : EarlyHit(seed);
}

} // namespace
} // namespace platterun

int main(int argc, char** argv) {
    using namespace platterun;
    const std::string usage =
        "usage: find_seeds calm|early-hit [COUNT] | check calm|early-hit SEED";
    const std::string first = argc > 1 ? argv[1] : "";
    const bool check = first == "check";
    const std::string kind = argc > (check ? 2 : 1) ? argv[check ? 2 : 1] : "";
    if ((kind != "calm" && kind != "early-hit") || argc > (check ? 4 : 3) || (check && argc != 4)) {
        std::cerr << usage << '\n';
        return 2;
    }
    if (check) {
        const std::uint64_t seed = std::strtoull(argv[3], nullptr, 10);
        if (OfKind(kind, seed)) {
            return 0;
        }
        std::cerr << "find_seeds: seed " << seed << " is not " << kind << '\n';
        return 1;
    }
    const int count = argc == 3 ? std::atoi(argv[2]) : 5;
    int found = 0;
    for (std::uint64_t seed = 1; seed <= SeedsToTry && found < count; ++seed) {
        if (OfKind(kind, seed)) {
            std::cout << seed << '\n';
            ++found;
        }
    }
    return found == count ? 0 : 1;
}
