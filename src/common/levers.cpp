#include "common/levers.hpp"

#include "render/sprite_sheet.hpp"

namespace platterun {

namespace {

// The clock's reading at the start: a tick is due at once.
constexpr std::uint32_t StartReading = 1000;

} // namespace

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

TCrowdedGame::TCrowdedGame(std::int32_t plates, std::uint64_t seed)
    : Sheet(LoadSheet()), Background(BuildBackground(Sheet)), Art(MakeArt(Sheet, Background)),
      Texts({}), Frame(FieldSize, FieldSize), Canvas(Frame, Texts), Now(StartReading),
      Levers(plates, true), Game(seed, Now, Art, Canvas) {
    Game.UseLevers(&Levers);
    Game.Step(Now, TKeys{.Space = true});
}

TStep TCrowdedGame::Step() {
    Now += TickInterval;
    return Game.Step(Now, TKeys{});
}

} // namespace platterun
