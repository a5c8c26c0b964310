#include "render/frame_composer.hpp"

#include <algorithm>
#include <bit>

namespace platterun {

namespace {

// The tiles that a part of the field lies on: rows First to Last, and the same bits in each.
struct TTileBlock {
    std::int32_t First, Last;
    std::uint16_t Columns;
};

// A sprite's box is no larger than a tile, so it lies on one or two rows of tiles and its block is
// marked or tested in those two rows, the same row twice when it is one, with no loop.
static_assert(SpriteSize <= TileSize, "a sprite lies on at most two rows of tiles");

// The part lies on the field, where no coordinate is negative.
TTileBlock TilesUnder(const TRect& part) {
    const auto tile = static_cast<std::uint32_t>(TileSize);
    const auto left = static_cast<std::uint32_t>(part.Left) / tile;
    const auto right = static_cast<std::uint32_t>(part.Right - 1) / tile;
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(part.Top) / tile),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(part.Bottom - 1) / tile),
            static_cast<std::uint16_t>((2U << right) - (1U << left))};
}

// Calls f(first, end) for each run of set bits, from the lowest.
template <class F> void ForEachRun(std::uint16_t bits, F f) {
    std::uint32_t rest = bits;
    while (rest != 0) {
        const auto first = std::countr_zero(rest);
        const auto length = std::countr_one(rest >> static_cast<std::uint32_t>(first));
        f(first, first + length);
        rest &= ~(((1U << static_cast<std::uint32_t>(length)) - 1U)
                  << static_cast<std::uint32_t>(first));
    }
}

TRect TileRun(std::int32_t row, std::int32_t first, std::int32_t end) {
    return {first * TileSize, row * TileSize, end * TileSize, (row + 1) * TileSize};
}

// Two sprites that look alike and stand in one place draw the same pixels.
bool SameLook(const TSprite& a, const TSprite& b) {
    return a.Row == b.Row && a.X == b.X && a.Y == b.Y;
}

// What copying a block of the floor costs, in pixels: each row costs a call besides its pixels.
constexpr std::int64_t RowCallPixels = 24;

std::int64_t CopyCost(const TRect& r) {
    return r.Empty() ? 0 : std::int64_t{r.Height()} * (r.Width() + RowCallPixels);
}

// The pages that rows first to last of the raster lie on, clipped to it.
void AskForRows(const TRaster& raster, std::int32_t first, std::int32_t last) {
    first = std::max(first, 0);
    last = std::min(last, raster.Height() - 1);
    if (first > last) {
        return;
    }
    const auto* from = reinterpret_cast<const char*>(raster.Row(first));
    const auto* to = reinterpret_cast<const char*>(raster.Row(last) + raster.Width());
    AskForPages(from, static_cast<std::size_t>(to - from));
}

} // namespace

void TFrameComposer::Mark(const TSprite& sprite) {
    const TRect part = Intersection(sprite.OnField(), FieldRect);
    if (part.Empty()) {
        return;
    }
    const TTileBlock tiles = TilesUnder(part);
    Dirty[static_cast<std::size_t>(tiles.First)] |= tiles.Columns;
    Dirty[static_cast<std::size_t>(tiles.Last)] |= tiles.Columns;
}

// Calls left(sprite) for each sprite of the last frame that moved, changed its look or is gone,
// and came(sprite) for each sprite of this frame that moved, changed its look or is new.
template <class Left, class Came>
void TFrameComposer::ForEachChange(const TGame& game, Left left, Came came) const {
    const auto compare = [&](const TSprite& before, const TSprite& now) {
        if (!SameLook(before, now)) {
            left(before);
            came(now);
        }
    };
    compare(PlayerSprite(Shown, Art), PlayerSprite(game, Art));
    const std::size_t both = std::min(Shown.Dishes.size(), game.Dishes.size());
    for (std::size_t i = 0; i < both; ++i) {
        compare(DishSprite(Shown.Dishes[i], Art), DishSprite(game.Dishes[i], Art));
    }
    for (std::size_t i = both; i < Shown.Dishes.size(); ++i) {
        left(DishSprite(Shown.Dishes[i], Art));
    }
    for (std::size_t i = both; i < game.Dishes.size(); ++i) {
        came(DishSprite(game.Dishes[i], Art));
    }
}

// A tile none of whose sprites moved, came or went holds the same sprites over the same floor, in
// the same order, so it stays as it is; every other tile is marked.
void TFrameComposer::MarkChanges(const TGame& game) {
    Dirty = {};
    LeftCost = 0;
    const auto mark = [this](const TSprite& sprite) { Mark(sprite); };
    ForEachChange(
        game,
        [&](const TSprite& sprite) {
            Mark(sprite);
            LeftCost += CopyCost(Intersection(sprite.OnField(), FieldRect));
        },
        mark);
}

std::int32_t TFrameComposer::DirtyCount() const {
    std::int32_t count = 0;
    for (const std::uint16_t row : Dirty) {
        count += std::popcount(row);
    }
    return count;
}

// The floor's first period, which every repair reads, and the rows of marked tiles.
void TFrameComposer::AskForDirtyPages() const {
    AskForRows(Art.Background, 0, Art.FloorPeriod - 1);
    for (std::int32_t row = 0; row < TilesAcross; ++row) {
        if (Dirty[static_cast<std::size_t>(row)] != 0) {
            AskForRows(Canvas.Target(), row * TileSize, row * TileSize + TileSize - 1);
        }
    }
}

// Each row's runs of marked tiles; a row marked exactly like the one above lengthens its
// rectangles instead, since a sprite usually spans two rows of tiles.
void TFrameComposer::ListRuns() {
    std::uint16_t above = 0;
    std::size_t aboveStart = 0;
    for (std::int32_t row = 0; row < TilesAcross; ++row) {
        const std::uint16_t columns = Dirty[static_cast<std::size_t>(row)];
        if (columns != 0 && columns == above) {
            for (std::size_t i = aboveStart; i < Damage.size(); ++i) {
                Damage[i].Bottom += TileSize;
            }
            continue;
        }
        above = columns;
        aboveStart = Damage.size();
        ForEachRun(columns, [&](std::int32_t first, std::int32_t end) {
            Damage.push_back(TileRun(row, first, end));
        });
    }
}

// The floor goes back where it may be hidden: under the marked tiles, or, when that copies less,
// only where the sprites that moved or went were, which all lies on marked tiles; elsewhere on
// them the floor still shows, or a sprite of this frame covers it. Then every sprite is drawn
// again where it lies on marked tiles, in the frame's order; the rest is not touched.
void TFrameComposer::Repaint(const TGame& game) {
    TRaster& target = Canvas.Target();
    const auto restore = [&](const TRect& r) { DrawFloor(target, r, Art); };
    std::int64_t runsCost = 0;
    for (const TRect& r : Damage) {
        runsCost += CopyCost(r);
    }
    if (LeftCost < runsCost) {
        ForEachChange(
            game,
            [&](const TSprite& sprite) { restore(Intersection(sprite.OnField(), FieldRect)); },
            [](const TSprite& /*sprite*/) {});
    } else {
        for (const TRect& r : Damage) {
            restore(r);
        }
    }
    ForEachSprite(game, Art, [&](const TSprite& sprite) {
        const TRect part = Intersection(sprite.OnField(), FieldRect);
        if (part.Empty()) {
            return;
        }
        const TTileBlock tiles = TilesUnder(part);
        const auto both = static_cast<std::uint16_t>(Dirty[static_cast<std::size_t>(tiles.First)] &
                                                     Dirty[static_cast<std::size_t>(tiles.Last)]);
        if ((both & tiles.Columns) == tiles.Columns) {
            DrawSprite(target, Art.Sheet, sprite, part);
            return;
        }
        for (std::int32_t row = tiles.First; row <= tiles.Last; ++row) {
            const auto marked =
                static_cast<std::uint16_t>(Dirty[static_cast<std::size_t>(row)] & tiles.Columns);
            ForEachRun(marked, [&](std::int32_t first, std::int32_t end) {
                DrawSprite(target, Art.Sheet, sprite, TileRun(row, first, end));
            });
        }
    });
}

// A copy into a list that is too short would allocate exactly its length, once per added plate;
// growing it by doubling keeps the copy inside the capacity it already has.
void TFrameComposer::Remember(const TGame& game) {
    if (Shown.Dishes.capacity() < game.Dishes.size()) {
        Shown.Dishes.reserve(std::max(game.Dishes.size(), 2 * Shown.Dishes.capacity()));
    }
    Shown = game;
    ShowsAnything = true;
}

std::span<const TRect> TFrameComposer::Compose(const TGame& game) {
    Damage.clear();
    if (ShowsAnything && game == Shown) {
        return {};
    }
    const bool playing =
        ShowsAnything && Shown.GameState == gsPlaying && game.GameState == gsPlaying;
    if (playing) {
        MarkChanges(game);
    }
    if (playing && DirtyCount() <= MaxDamageTiles) {
        AskForDirtyPages();
        ListRuns();
        Repaint(game);
    } else {
        AskForRows(Canvas.Target(), 0, Canvas.Target().Height() - 1);
        ComposeFrame(game, Art, Canvas);
        Damage.push_back(FieldRect);
    }
    Remember(game);
    return Damage;
}

} // namespace platterun
