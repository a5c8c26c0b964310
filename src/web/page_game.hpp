// The game as the page runs it: the rules, the frame clock and the input record on one side,
// the composer and the canvas's pixels on the other. Plain C++: the page's script hands it the
// time of each display frame, the keys held and the releases, and puts the rectangles it returns
// on the canvas.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/frame_clock.hpp"
#include "game/input.hpp"
#include "game/random.hpp"
#include "game/rules.hpp"
#include "render/coverage_table.hpp"
#include "render/frame_composer.hpp"

namespace platterun {

// What a display frame did.
struct TFrameResult {
    bool Ticked = false;
    bool CaptionChanged = false;
    // The rectangles of the canvas to put again; empty when nothing changed.
    std::span<const TRect> Damage;
};

class TPageGame {
  public:
    // The game on its title screen; the timer counts from now, in the page's milliseconds.
    TPageGame(std::uint64_t seed, std::uint32_t now);
    TPageGame(const TPageGame&) = delete;
    TPageGame& operator=(const TPageGame&) = delete;

    // A Space release (keyboard or pad) by the player; it reaches the rules with the next tick.
    void SpaceUp() { Input.KeyUp(VkSpace); }

    // One display frame: the timer, then a tick with the keys held if one is due, and its frame.
    TFrameResult Frame(std::uint32_t now, const TKeys& keys);

    const TCaption& Caption() const { return Shown; }
    // The field in the canvas's byte order, R, G, B, A, row after row (the page's rasters hold
    // their pixels so); up to date within the damage of every frame so far.
    const std::uint8_t* Pixels() const;

    const TGame& Game() const { return State; }
    TGame& MutableGame() { return State; }
    TRandomSource& Random() { return Generator; }
    // The input record of the tick just taken.
    const TInput& LastInput() const { return Taken; }

  private:
    TGame State;
    TRandomGenerator Generator;
    TFrameClock Clock;
    TInput Input;
    TInput Taken;
    TCaption Shown = TCaption::Title();
    TRaster Sheet;
    TRaster Background;
    TArt Art;
    TCoverageTable Texts;
    TRaster BackBuffer;
    TCanvas Canvas;
    TFrameComposer Composer;
};

} // namespace platterun
