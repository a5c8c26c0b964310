// Composes frames into one back buffer across calls, remembering the state it last showed, so that
// a playing frame repaints only the 32 x 32 tiles where a sprite moved, came or went, and an
// unchanged frame costs nothing. Every frame equals what ComposeFrame would draw for the same
// state.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "render/composer.hpp"

namespace platterun {

inline constexpr std::int32_t TileSize = 32;
inline constexpr std::int32_t TilesAcross = FieldSize / TileSize;
inline constexpr std::int32_t TileCount = TilesAcross * TilesAcross;
static_assert(FieldSize % TileSize == 0, "the tiles cover the field exactly");

// A row of tiles splits into at most this many runs of changed tiles, and rows are sent as they are
// or joined to the row above; a full frame is one rectangle.
inline constexpr std::size_t MaxDamageRects = TilesAcross * ((TilesAcross + 1) / 2);

// Past this many changed tiles a full frame is cheaper: one straight copy of the floor and each
// sprite drawn once, against the same copy in pieces, sprites cut at tile edges, and many
// rectangles to put on screen.
inline constexpr std::int32_t MaxDamageTiles = TileCount * 3 / 4;

class TFrameComposer {
  public:
    TFrameComposer(const TArt& art, TCanvas& canvas) : Art(art), Canvas(canvas) {
        Damage.reserve(MaxDamageRects);
        Shown.Dishes.reserve(ReservedDishes);
    }

    // Brings the back buffer up to date with the game and returns the rectangles that changed,
    // within the field and apart from each other: runs of whole tiles, the whole field, or none.
    std::span<const TRect> Compose(const TGame& game);
    // The back buffer no longer holds the last frame (it was laid somewhere else, or cleared):
    // the next compose draws it whole.
    void Forget() { ShowsAnything = false; }

  private:
    // Bit x of row y stands for the tile whose corner is at (x, y) * TileSize.
    using TTileRows = std::array<std::uint16_t, TilesAcross>;
    static_assert(TilesAcross <= 16, "a row of tiles fits its bits");

    template <class Left, class Came>
    void ForEachChange(const TGame& game, Left left, Came came) const;
    void Mark(const TSprite& sprite);
    void MarkChanges(const TGame& game);
    std::int32_t DirtyCount() const;
    void AskForDirtyPages() const;
    void ListRuns();
    void Repaint(const TGame& game);
    void Remember(const TGame& game);

    const TArt& Art;
    TCanvas& Canvas;
    TGame Shown;
    bool ShowsAnything = false;
    TTileRows Dirty{};
    // What putting the floor back under the sprites that moved or went would cost, in pixels.
    std::int64_t LeftCost = 0;
    std::vector<TRect> Damage;
};

} // namespace platterun
