#include "render/frame_composer.hpp"

#include <algorithm>

namespace platterun {

namespace {

TRect Clipped(const TRect& r) {
    return {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, FieldSize),
            std::min(r.Bottom, FieldSize)};
}

TRect Placed(const TRect& box, std::int32_t x, std::int32_t y) {
    return {x + box.Left, y + box.Top, x + box.Right, y + box.Bottom};
}

} // namespace

void TFrameComposer::AddSprites(const TGame& game) {
    const auto add = [this](const TRect& r) {
        const TRect clipped = Clipped(r);
        if (clipped.Left < clipped.Right && clipped.Top < clipped.Bottom) {
            Damage.push_back(clipped);
        }
    };
    add(Placed(Art.Boxes.Player, game.PlayerX, game.PlayerY));
    for (const TDish& dish : game.Dishes) {
        add(Placed(Art.Boxes.Dishes[static_cast<std::size_t>(dish.Kind)], dish.X, dish.Y));
    }
}

std::span<const TRect> TFrameComposer::Compose(const TGame& game) {
    Damage.clear();
    if (ShowsAnything && game == Shown) {
        return {};
    }
    // The waiter and every plate, where they were and where they are.
    const std::size_t sprites = Shown.Dishes.size() + game.Dishes.size() + 2;
    if (ShowsAnything && Shown.GameState == gsPlaying && game.GameState == gsPlaying &&
        sprites <= MaxDamageRects) {
        // Put the floor back where the last frame's sprites were, then draw this frame's.
        AddSprites(Shown);
        TRaster& target = Canvas.Target();
        for (const TRect& r : Damage) {
            BitBlt(target, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top, Art.Background,
                   r.Left, r.Top, TRop::Copy);
        }
        DrawSprites(game, Art, target);
        AddSprites(game);
    } else {
        ComposeFrame(game, Art, Canvas);
        Damage.push_back({0, 0, FieldSize, FieldSize});
    }
    // A copy into a list that is too short would allocate exactly its length, once per added
    // plate; growing it by doubling keeps the copy inside the capacity it already has.
    if (Shown.Dishes.capacity() < game.Dishes.size()) {
        Shown.Dishes.reserve(std::max(game.Dishes.size(), 2 * Shown.Dishes.capacity()));
    }
    Shown = game;
    ShowsAnything = true;
    return Damage;
}

} // namespace platterun
