/*
 * Carries the game through its title, playing and game-over states. A playing tick moves the
 * player, adds a requested plate, flies the plates and then builds the caption from the new score.
 * The timer and key handlers merely set a field of TGame that the next tick reads. Randomness is
 * drawn only for new plates, so the same inputs and draws give the same game.
 */
#include "game/rules.hpp"

#include <charconv>

#include "game/constants.hpp"

namespace platterun {

namespace {

// Out on one axis: wholly beyond the edge it is heading for.
bool OutOnAxis(std::int32_t position, std::int32_t speed) {
    return (speed < 0 && position < NearExitLimit) || (speed > 0 && position > FarExitLimit);
}

std::int32_t SpeedUp(std::int32_t speed) {
    return speed < 0 ? speed - SpeedGrowth : speed + SpeedGrowth;
}

std::int32_t Clamp(std::int32_t value) {
    if (value < PlayerMin) {
        return PlayerMin;
    }
    if (value > PlayerMax) {
        return PlayerMax;
    }
    return value;
}

// One axis of a new plate: three draws for side, distance beyond the edge and speed.
void SpawnAxis(std::int32_t& position, std::int32_t& speed, TRandomSource& random) {
    const bool nearSide = random.RandomBelow(SpawnSides) == 0;
    // Half of 0 ... 479 is 0 ... 239, so a near plate starts at -32 ... -271 and a far one at 480
    // ... 719. Reordering the three draws would change the game a seed gives.
    const std::int32_t depth = random.RandomBelow(SpawnRange) / 2;
    const std::int32_t units = random.RandomBelow(SpawnSpeeds) + 1;
    if (nearSide) {
        position = -SpriteSize - depth;
        speed = units;
    } else {
        position = FieldSize + depth;
        speed = -units;
    }
}

void StartGame(TGame& game, TRandomSource& random) {
    game.GameState = gsPlaying;
    game.Dishes.reserve(ReservedDishes);
    // Drops the last game's plates but keeps the capacity; the one left is overwritten next.
    game.Dishes.resize(1);
    SpawnDish(game, 0, random);
    game.Score = 0;
    game.PlayerX = PlayerStart;
    game.PlayerY = PlayerStart;
}

void MovePlayer(TGame& game, const TKeys& keys) {
    if (keys.Left) {
        game.PlayerX -= PlayerStep;
    }
    if (keys.Right) {
        game.PlayerX += PlayerStep;
    }
    if (keys.Up) {
        game.PlayerY -= PlayerStep;
    }
    if (keys.Down) {
        game.PlayerY += PlayerStep;
    }
    game.PlayerX = Clamp(game.PlayerX);
    game.PlayerY = Clamp(game.PlayerY);
}

void FlyDishes(TGame& game, TRandomSource& random) {
    const TRect player = Offset(PlayerBox, game.PlayerX, game.PlayerY);
    // Every plate flies, even after a hit earlier in the list: the tick always runs to the end.
    for (std::size_t i = 0; i < game.Dishes.size(); ++i) {
        TDish& dish = game.Dishes[i];
        // Both axes must be out: a plate past one edge flies on, unscored, until it is past the
        // other too. A respawned plate still speeds up and moves in this tick.
        if (OutOnAxis(dish.X, dish.VX) && OutOnAxis(dish.Y, dish.VY)) {
            SpawnDish(game, i, random);
            ++game.Score;
        }
        dish.VX = SpeedUp(dish.VX);
        dish.VY = SpeedUp(dish.VY);
        // Truncation holds a slow plate still: one spawned at 5 units first moves on its 27th
        // tick, when 32 / 32 gives 1.
        dish.X += dish.VX / SpeedScale;
        dish.Y += dish.VY / SpeedScale;
        if (RectsOverlap(Offset(DishBox, dish.X, dish.Y), player)) {
            game.GameState = gsGameOver;
        }
    }
}

} // namespace

TCaption TCaption::Title() {
    TCaption caption;
    caption.Length = TitleCaption.copy(caption.Text.data(), TitleCaption.size());
    return caption;
}

TCaption TCaption::Playing(std::int32_t score) {
    TCaption caption;
    char* out = caption.Text.data();
    const std::size_t prefix = ScoreCaptionPrefix.copy(out, ScoreCaptionPrefix.size());
    // The prefix's 10 characters and at most 11 for an int32 fit the 24, so the conversion can't
    // run out of room.
    const auto result = std::to_chars(out + prefix, out + caption.Text.size(), score);
    caption.Length = static_cast<std::size_t>(result.ptr - out);
    return caption;
}

bool RectsOverlap(const TRect& a, const TRect& b) {
    return !Intersection(a, b).Empty();
}

void SpawnDish(TGame& game, std::size_t index, TRandomSource& random) {
    TDish& dish = game.Dishes[index];
    SpawnAxis(dish.X, dish.VX, random);
    SpawnAxis(dish.Y, dish.VY, random);
    dish.Kind = random.RandomBelow(DishKinds);
}

std::optional<TCaption> Tick(TGame& game, const TKeys& keys, TRandomSource& random) {
    switch (game.GameState) {
    case gsTitle:
        if (keys.Space) {
            StartGame(game, random);
        }
        // The tick that starts a game still returns the title; the score shows from the next one.
        return TCaption::Title();
    case gsPlaying:
        MovePlayer(game, keys);
        if (game.AddDishRequested == 1) {
            game.Dishes.emplace_back();
            SpawnDish(game, game.Dishes.size() - 1, random);
            game.AddDishRequested = 0;
        }
        FlyDishes(game, random);
        // Set after the scoring, so that plates leaving in the tick of a hit still show.
        return TCaption::Playing(game.Score);
    case gsGameOver:
        break;
    }
    return std::nullopt;
}

void TimerTimer(TGame& game) {
    if (game.GameState == gsPlaying) {
        // A flag, not a count: two firings before one tick add a single plate.
        game.AddDishRequested = 1;
    }
}

void FormKeyUp(TGame& game, std::uint16_t key) {
    // Acts on the release because a Space still held on the title screen would start a new game at
    // once.
    if (game.GameState == gsGameOver && key == VkSpace) {
        game.GameState = gsTitle;
    }
}

} // namespace platterun
