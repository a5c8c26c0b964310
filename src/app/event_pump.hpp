// How the loop hears the window system and the pads. SDL's pump reads its X connection and
// asks the pads' hot-plug monitors on every call, though in a game nothing comes for most
// ticks; here it runs only when the connection has something (the loop's one wait watches it),
// when events are queued already, or when no wait has watched the connection for a tick's time
// (a tick that took 20 ms or more). Without a connection to watch (Wayland) it runs on every
// pass. SDL reads the pads and asks their hot-plug monitors in one call: while a pad is open
// that call is made in the pass before each tick, and otherwise every HotPlugInterval. A storm
// of keys costs in proportion to its size: X's queue is kept folded while SDL reads it, and
// past KeyEventsAPump key events a pass brings in, the keys' state holds what the others would
// tell.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "app/millisecond_clock.hpp"
#include "app/x11/x11_events.hpp"

namespace platterun {

// How soon a pad plugged in is heard while none is open.
inline constexpr std::uint32_t HotPlugInterval = 500;
// Far more key events than a tick can use: a hand on a keyboard makes a few in 20 ms.
inline constexpr std::uint32_t KeyEventsAPump = 64;
// A pass this many ms or less before the next tick reads the open pads: the pass that ticks,
// and the one that reads its clock just before the tick's reading comes.
inline constexpr std::uint32_t PadsReadAhead = 1;

// Whether a pass that is `untilDue` ms before the next tick or timer reads the open pads, so
// that each tick has their state and their button events of that moment.
inline bool PadsDue(bool padsOpen, std::uint32_t untilDue) {
    return padsOpen && untilDue <= PadsReadAhead;
}

// When to read what, on the loop's clock; plain code, tried without a window.
class TPumpSchedule {
  public:
    explicit TPumpSchedule(std::uint32_t now) : Watched(now), PadsAsked(now) {}

    // Whether the window system's events must be read now; `queued` tells whether some have
    // been read already and wait in the queue.
    bool PumpDue(std::uint32_t now, bool queued) const;
    void Pumped(std::uint32_t now);
    // A wait that watched the connection ended; `readable` says whether something came.
    void Waited(std::uint32_t now, bool readable);
    // A request of ours will bring events back: the next wait need not watch for them, and the
    // pass after it reads them.
    void Expect() { Expected = true; }
    // Whether the next wait watches the connection; takes the expectation.
    bool TakeWatch();
    // Whether the pads are read now (always when `padsDue`), and takes that reading.
    bool TakePads(std::uint32_t now, bool padsDue);

  private:
    std::uint32_t Watched;
    bool Readable = true;
    bool Expected = false;
    std::uint32_t PadsAsked;
};

class TEventPump {
  public:
    // The connection watched is the window's own, where it has one SDL lets us see.
    TEventPump(SDL_Window* window, std::uint32_t now);
    ~TEventPump();
    TEventPump(const TEventPump&) = delete;
    TEventPump& operator=(const TEventPump&) = delete;

    // Brings in what has come since the last pass and the pads' news: always when `padsDue`,
    // otherwise when it is time to look for new pads.
    void Pump(std::uint32_t now, bool padsDue);
    // The next event brought in, after what Xlib holds already; reads nothing more from the
    // connection.
    bool Next(SDL_Event& event);
    // A count that moves whenever SDL may have changed what its keyboard, focus and pads tell:
    // with each pump, each reading of the pads and each event handed out (its handler may call
    // SDL). SDL's queue fills only at those moments too.
    std::uint64_t Changes() const { return ChangeCount; }
    // The window has asked for something that the server answers with events (a new caption's
    // property notices): they are read at the next tick, not woken for while the loop sleeps.
    void Expect() { Schedule.Expect(); }
    // The loop's one wait, until the clock reads `reading`; it ends early when the connection
    // has something.
    void SleepUntil(const TMillisecondClock& clock, std::uint32_t reading);

  private:
    // SDL's filter, called as SDL turns each event it reads into its own.
    static int Filter(void* pump, SDL_Event* event);
    void PumpEvents();
    // SDL may have queued events and changed its state.
    void Touched();

    std::unique_ptr<TX11Events> X11;
    TPumpSchedule Schedule;
    std::uint32_t KeyEvents = 0;
    // Whether SDL's queue may hold an event: not since it was last found empty and nothing
    // could fill it.
    bool MayHold = true;
    std::uint64_t ChangeCount = 0;
};

} // namespace platterun
