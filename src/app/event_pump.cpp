#include "app/event_pump.hpp"

#include "common/frame_clock.hpp"

namespace platterun {

namespace {

bool IsKeyEvent(const SDL_Event& event) {
    return event.type >= SDL_KEYDOWN && event.type < SDL_MOUSEMOTION;
}

} // namespace

bool TPumpSchedule::PumpDue(std::uint32_t now, bool queued) const {
    return Readable || queued || now - Watched >= TickInterval;
}

void TPumpSchedule::Pumped(std::uint32_t now) {
    Watched = now;
    Readable = false;
}

void TPumpSchedule::Waited(std::uint32_t now, bool readable) {
    Watched = now;
    Readable = Readable || readable;
}

bool TPumpSchedule::TakeWatch() {
    const bool watch = !Expected;
    Expected = false;
    return watch;
}

bool TPumpSchedule::TakePads(std::uint32_t now, bool padsDue) {
    if (!padsDue && now - PadsAsked < HotPlugInterval) {
        return false;
    }
    PadsAsked = now;
    return true;
}

TEventPump::TEventPump(SDL_Window* window, std::uint32_t now)
    : X11(TX11Events::Of(window)), Schedule(now) {
    SDL_SetEventFilter(Filter, this);
}

TEventPump::~TEventPump() {
    SDL_SetEventFilter(nullptr, nullptr);
}

void TEventPump::Pump(std::uint32_t now, bool padsDue) {
    if (X11 == nullptr || Schedule.PumpDue(now, X11->Queued())) {
        PumpEvents();
        Schedule.Pumped(now);
    }
    // SDL leaves the pads to the loop (SDL_HINT_AUTO_UPDATE_JOYSTICKS): an open pad's buttons
    // are read for every tick, the monitors for new pads asked only then or now and then.
    if (Schedule.TakePads(now, padsDue)) {
        SDL_GameControllerUpdate();
        Touched();
    }
}

void TEventPump::PumpEvents() {
    KeyEvents = 0;
    SDL_PumpEvents();
    Touched();
}

void TEventPump::Touched() {
    MayHold = true;
    ++ChangeCount;
}

// SDL has set the keys' state before it hands the event here, so an event left out loses
// nothing of what a tick reads.
int TEventPump::Filter(void* pump, SDL_Event* event) {
    if (!IsKeyEvent(*event)) {
        return 1;
    }
    auto& self = *static_cast<TEventPump*>(pump);
    return ++self.KeyEvents <= KeyEventsAPump ? 1 : 0;
}

// A handler's request brings in, with its reply, what the server sent before it (SDL's calls
// make round trips, leaving full screen among them): SDL takes those events in before the next
// one is handled, so that each handler sees the window as the server last told it. Under
// fluxbox the window back from full screen is put back to its size with SDL's view of the
// frame, which the events held there set. The handler of an event handed out may call SDL,
// which may queue more: the queue is looked at again after each one.
bool TEventPump::Next(SDL_Event& event) {
    if (X11 != nullptr && X11->Queued()) {
        PumpEvents();
    }
    if (!MayHold) {
        return false;
    }
    MayHold = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
    if (MayHold) {
        ++ChangeCount;
    }
    return MayHold;
}

void TEventPump::SleepUntil(const TMillisecondClock& clock, std::uint32_t reading) {
    if (X11 == nullptr) {
        clock.SleepUntil(reading);
        return;
    }
    if (!Schedule.TakeWatch()) {
        clock.SleepUntil(reading);
        Schedule.Waited(clock.Now(), true);
        return;
    }
    const bool readable = clock.WatchUntil(reading, X11->Descriptor());
    Schedule.Waited(clock.Now(), readable);
}

} // namespace platterun
