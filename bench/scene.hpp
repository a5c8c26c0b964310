// The scenes the benchmarks measure: a playing game with N plates, spread by a fixed seed so
// that about half lie wholly inside the field and the rest partly or wholly outside.
#pragma once

#include "game/constants.hpp"
#include "game/random.hpp"
#include "game/state.hpp"

namespace platterun::bench {

inline constexpr std::uint64_t SceneSeed = 1218;
// How far outside the field the outer plates may lie: up to two sprites beyond an edge.
inline constexpr std::int32_t OuterMargin = 2 * SpriteSize;

inline TGame PlayingScene(std::int64_t plates) {
    TRandomGenerator random(SceneSeed);
    TGame game;
    game.GameState = gsPlaying;
    game.PlayerX = PlayerStart;
    game.PlayerY = PlayerStart;
    for (std::int64_t i = 0; i < plates; ++i) {
        TDish dish{0, 0, 40, 40, random.RandomBelow(DishKinds)};
        if (i % 2 == 0) {
            dish.X = random.RandomBelow(PlayerMax + 1);
            dish.Y = random.RandomBelow(PlayerMax + 1);
        } else {
            // Anywhere in the band around the field, at least partly beyond an edge.
            const std::int32_t span = FieldSize + 2 * OuterMargin - SpriteSize;
            do {
                dish.X = random.RandomBelow(span) - OuterMargin;
                dish.Y = random.RandomBelow(span) - OuterMargin;
            } while (dish.X >= 0 && dish.X <= PlayerMax && dish.Y >= 0 && dish.Y <= PlayerMax);
        }
        dish.VX = random.RandomBelow(2) == 0 ? -40 : 40;
        dish.VY = random.RandomBelow(2) == 0 ? -40 : 40;
        game.Dishes.push_back(dish);
    }
    return game;
}

} // namespace platterun::bench
