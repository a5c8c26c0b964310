#include "common/levers.hpp"

namespace platterun {

void TLevers::Ticked(TGame& game, TRandomSource& random, bool started) {
    if (started) {
        while (static_cast<std::int32_t>(game.Dishes.size()) < Plates) {
            game.Dishes.emplace_back();
            SpawnDish(game, game.Dishes.size() - 1, random);
        }
    }
    if (PlayOn && game.GameState == gsGameOver) {
        game.GameState = gsPlaying;
    }
}

} // namespace platterun
