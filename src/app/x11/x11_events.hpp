// SDL's own X connection seen from the loop: its descriptor, for the loop's one wait to watch,
// and its queue. SDL's pump reads on while the server sends, and searches the whole queue at
// every key release: a storm of keys fills the queue faster than the pump empties it, and the
// pump's time grows with the square of the storm, its memory with the storm. Folded as each key
// event joins it, however much the server sends at once, into the few events that leave the
// keys as the storm left them, the queue stays short and costs a release a few steps.
#pragma once

#include <SDL.h>

#include <memory>

namespace platterun {

class TX11Events {
  public:
    // Nothing when the window is not on X11. One at a time: it hooks how SDL's connection
    // queues key events, until it goes.
    static std::unique_ptr<TX11Events> Of(SDL_Window* window);
    virtual ~TX11Events() = default;

    // Readable when the server has sent something that Xlib has not read yet.
    virtual int Descriptor() const = 0;
    // Events Xlib has read and SDL has not yet taken (a request's reply brings them in too).
    virtual bool Queued() const = 0;
};

} // namespace platterun
