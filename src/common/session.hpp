// One game as a shell runs it: the rules and their random source, the frame clock, the input
// record of the coming tick, the caption, and the composer that keeps the shell's frame up to
// date. A shell hands it the clock's readings, the keys held and the key releases, and puts the
// damage it returns on its screen; it decides nothing of the game itself.
#pragma once

#include <cstdint>
#include <span>

#include "common/frame_clock.hpp"
#include "game/input.hpp"
#include "game/random.hpp"
#include "game/rules.hpp"
#include "render/frame_composer.hpp"

namespace platterun {

// What a step did.
struct TStep {
    bool Ticked = false;
    // The tick began a game.
    bool Started = false;
    bool CaptionChanged = false;
    // The rectangles of the frame that changed; empty when nothing did or nothing ticked.
    std::span<const TRect> Damage;
};

// What a test or measurement build does to the game beyond the rules, after each tick and before
// its frame; a players' program has none.
class TSessionLevers {
  public:
    TSessionLevers() = default;
    virtual ~TSessionLevers() = default;
    TSessionLevers(const TSessionLevers&) = delete;
    TSessionLevers& operator=(const TSessionLevers&) = delete;

    virtual void Ticked(TGame& game, TRandomSource& random, bool started) = 0;
};

class TSession {
  public:
    // The game on its title screen, its timer counting from the reading now. The composer draws
    // with the art into the canvas; both outlive the session.
    TSession(std::uint64_t seed, std::uint32_t now, const TArt& art, TCanvas& canvas);
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    // A key released by the player; a release the rules heed reaches them with the next tick.
    void KeyUp(std::uint16_t key) { Input.KeyUp(key); }
    // The two-second timer if it is due, then, if a tick is due, the tick with these keys, the
    // levers, and the frame composed.
    TStep Step(std::uint32_t now, const TKeys& keys);
    // The same without composing the frame, for a shell that shows the caption first (a window
    // title set before the compose is answered by the window system before the loop sleeps).
    TStep Tick(std::uint32_t now, const TKeys& keys);
    // Milliseconds until the next tick or timer is due, 0 when one is due now.
    std::uint32_t UntilDue(std::uint32_t now) const { return Clock.UntilDue(now); }
    bool TickDue(std::uint32_t now) const { return Clock.TickDue(now); }
    // Composes the game as it stands, without a tick: a paint request.
    std::span<const TRect> Compose() { return Composer.Compose(State); }
    // The canvas no longer holds the last frame: the next compose draws it whole.
    void Forget() { Composer.Forget(); }
    // Levers to pull after every tick from now on; they outlive the session.
    void UseLevers(TSessionLevers* levers) { Levers = levers; }

    const TGame& Game() const { return State; }
    // The input record of the last tick.
    const TInput& LastInput() const { return Taken; }
    const TCaption& Caption() const { return Shown; }
    std::uint64_t Ticks() const { return TickCount; }

  private:
    TGame State;
    TRandomGenerator Random;
    TFrameClock Clock;
    TInput Input;
    TInput Taken;
    TCaption Shown = TCaption::Title();
    std::uint64_t TickCount = 0;
    TSessionLevers* Levers = nullptr;
    TFrameComposer Composer;
};

} // namespace platterun
