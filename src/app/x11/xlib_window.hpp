// The window's Xlib handles, for the code of this folder alone: its header is Xlib's own.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

#include <optional>

namespace platterun {

struct TXlibWindow {
    // SDL's own connection to the server.
    Display* Connection = nullptr;
    ::Window Handle = 0;
};

// Nothing when the window is not on X11.
std::optional<TXlibWindow> XlibWindow(SDL_Window* window);

} // namespace platterun
