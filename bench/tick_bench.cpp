// The cost of one playing tick with N plates on and around the floor.
#include <benchmark/benchmark.h>

#include "game/rules.hpp"
#include "scene.hpp"

namespace platterun::bench {
namespace {

void BM_Tick(benchmark::State& state) {
    const TGame start = PlayingScene(state.range(0));
    TRandomGenerator random(SceneSeed);
    TGame game = start;
    // The player stands where no plate of the scene can reach it, so the game keeps running.
    game.PlayerX = PlayerMin;
    game.PlayerY = PlayerMin;
    game.Dishes.erase(std::remove_if(game.Dishes.begin(), game.Dishes.end(),
                                     [](const TDish& d) { return d.X < 64 && d.Y < 64; }),
                      game.Dishes.end());
    const TGame fresh = game;
    constexpr TKeys Still{};
    std::int64_t ticks = 0;
    for (auto _ : state) {
        Tick(game, Still, random);
        // Start over before plates travel far enough to reach the corner.
        if (++ticks % 64 == 0 || game.GameState != gsPlaying) {
            state.PauseTiming();
            game = fresh;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(game);
    }
}
BENCHMARK(BM_Tick)->Arg(0)->Arg(10)->Arg(100)->Arg(1000);

} // namespace
} // namespace platterun::bench
