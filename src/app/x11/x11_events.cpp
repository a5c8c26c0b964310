#include "app/x11/x11_events.hpp"

#include <vector>

#include "app/x11/key_fold.hpp"
#include "app/x11/xlib_window.hpp"

namespace platterun {

namespace {

// More events than the keys of a tick can give: a hand on a keyboard makes a few in 20 ms.
constexpr int FoldAbove = 64;

class TXlibEvents final : public TX11Events {
  public:
    explicit TXlibEvents(Display* connection) : Connection(connection) {}

    int Descriptor() const override { return ConnectionNumber(Connection); }
    bool Queued() const override { return XQLength(Connection) > 0; }

    void Fold() override {
        const int queued = XQLength(Connection);
        if (queued > FoldAbove) {
            FoldQueue(queued);
        }
    }

  private:
    // Takes the queue out, keeps what the fold keeps and puts that back in its order. An
    // extension's event keeps its data: it is claimed as it is taken, and the queue gets a copy.
    void FoldQueue(int queued) {
        Taken.resize(static_cast<std::size_t>(queued));
        Kinds.resize(Taken.size());
        for (std::size_t i = 0; i < Taken.size(); ++i) {
            XEvent& event = Taken[i];
            XNextEvent(Connection, &event);
            if (event.type == GenericEvent) {
                XGetEventData(Connection, &event.xcookie);
            }
            Kinds[i] = event.type == KeyPress ? TQueuedEvent{TQueuedKind::qkPress, Code(event)}
                       : event.type == KeyRelease
                           ? TQueuedEvent{TQueuedKind::qkRelease, Code(event)}
                           : TQueuedEvent{};
        }
        Folder.Fold(Kinds, Kept);
        for (auto at = Kept.rbegin(); at != Kept.rend(); ++at) {
            XPutBackEvent(Connection, &Taken[*at]);
        }
        for (XEvent& event : Taken) {
            if (event.type == GenericEvent) {
                XFreeEventData(Connection, &event.xcookie);
            }
        }
    }

    static std::uint8_t Code(const XEvent& event) {
        return static_cast<std::uint8_t>(event.xkey.keycode);
    }

    Display* Connection;
    std::vector<XEvent> Taken;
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
