// Composes frames into one back buffer across calls, remembering the state it last showed, so that
// a playing frame repaints only where sprites were or are, and an unchanged frame costs nothing.
// Every frame equals what ComposeFrame would draw for the same state.
#pragma once

#include <span>
#include <vector>

#include "render/composer.hpp"

namespace platterun {

// Past this many changed rectangles a full frame is cheaper to compose and to put on screen.
inline constexpr std::size_t MaxDamageRects = 128;

class TFrameComposer {
  public:
    TFrameComposer(const TArt& art, TCanvas& canvas) : Art(art), Canvas(canvas) {
        Damage.reserve(MaxDamageRects);
        Shown.Dishes.reserve(ReservedDishes);
    }

    // Brings the back buffer up to date with the game and returns the rectangles that changed,
    // clipped to the field: at most MaxDamageRects, the whole field, or none.
    std::span<const TRect> Compose(const TGame& game);

  private:
    void AddSprites(const TGame& game);

    const TArt& Art;
    TCanvas& Canvas;
    TGame Shown;
    bool ShowsAnything = false;
    std::vector<TRect> Damage;
};

} // namespace platterun
