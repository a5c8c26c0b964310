#include "app/x11/x11_events.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "app/x11/key_fold.hpp"
#include "app/x11/xlib_window.hpp"

// The queue's own nodes and the hook that turns each event read into one of them: what keeps
// the queue folded as it fills. Last, for its min and max macros, which go at once.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace platterun {

namespace {

// More events than the keys of a tick can give: a hand on a keyboard makes a few in 20 ms.
constexpr int FoldAbove = 64;
// Xlib's converters, one for each kind of key event.
constexpr std::array<int, 2> KeyTypes = {KeyPress, KeyRelease};
using TWireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

class TXlibEvents final : public TX11Events {
  public:
    explicit TXlibEvents(Display* connection) : Connection(connection) {
        Folding = this;
        for (std::size_t i = 0; i < KeyTypes.size(); ++i) {
            Converters[i] = XESetWireToEvent(Connection, KeyTypes[i], Enqueue);
        }
    }

    ~TXlibEvents() override {
        for (std::size_t i = 0; i < KeyTypes.size(); ++i) {
            XESetWireToEvent(Connection, KeyTypes[i], Converters[i]);
        }
        Folding = nullptr;
    }
    TXlibEvents(const TXlibEvents&) = delete;
    TXlibEvents& operator=(const TXlibEvents&) = delete;

    int Descriptor() const override { return ConnectionNumber(Connection); }
    bool Queued() const override { return XQLength(Connection) > 0; }

  private:
    // Xlib calls this for each key event it reads, with the connection locked, before the event
    // joins the queue: however much the server sends at once (a storm it kept for a game that
    // could not run), the queue is folded before it grows far past FoldAbove.
    static Bool Enqueue(Display* connection, XEvent* event, xEvent* wire) {
        TXlibEvents& self = *Folding;
        if (connection->qlen >= self.FoldAt) {
            self.FoldQueue();
        }
        const bool press = (wire->u.u.type & ~SentEventBit) == KeyPress;
        return self.Converters[press ? 0 : 1](connection, event, wire);
    }

    // Takes out of the queue what the fold leaves out; the rest stays in its order. Only key
    // events are taken out: an extension's event keeps its data.
    void FoldQueue() {
        Nodes.clear();
        Kinds.clear();
        for (_XQEvent* node = Connection->head; node != nullptr; node = node->next) {
            const XEvent& event = node->event;
            Nodes.push_back(node);
            Kinds.push_back(event.type == KeyPress ? TQueuedEvent{TQueuedKind::qkPress, Code(event)}
                            : event.type == KeyRelease
                                ? TQueuedEvent{TQueuedKind::qkRelease, Code(event)}
                                : TQueuedEvent{});
        }
        Folder.Fold(Kinds, Kept);
        _XQEvent* previous = nullptr;
        auto kept = Kept.begin();
        for (std::size_t i = 0; i < Nodes.size(); ++i) {
            if (kept != Kept.end() && *kept == i) {
                previous = Nodes[i];
                ++kept;
            } else {
                _XDeq(Connection, previous, Nodes[i]);
            }
        }
        // What the fold cannot take (other events, a key's few) does not make it run again at
        // every event.
        FoldAt = std::max(FoldAbove, 2 * Connection->qlen);
    }

    static std::uint8_t Code(const XEvent& event) {
        return static_cast<std::uint8_t>(event.xkey.keycode);
    }

    // Set in an event's type when another client sent it.
    static constexpr int SentEventBit = 0x80;
    // The one connection whose key events are folded: SDL's.
    static inline TXlibEvents* Folding = nullptr;

    Display* Connection;
    std::array<TWireToEvent, KeyTypes.size()> Converters{};
    int FoldAt = FoldAbove;
    std::vector<_XQEvent*> Nodes;
    std::vector<TQueuedEvent> Kinds;
    std::vector<std::size_t> Kept;
    TKeyFold Folder;
};

} // namespace

std::unique_ptr<TX11Events> TX11Events::Of(SDL_Window* window) {
    const auto handles = XlibWindow(window);
    if (!handles) {
        return nullptr;
    }
    return std::make_unique<TXlibEvents>(handles->Connection);
}

} // namespace platterun
