// Which window system SDL drives, and the window's handle in it. SDL's header for those handles
// brings Xlib's with it, so the one file that reads them is in this folder; it hands out the
// Wayland display as well.
#pragma once

#include <SDL.h>

struct wl_display;

namespace platterun {

// Whether SDL opened its X11 driver; asked once SDL has started, with or without a window.
bool OnX11();

// The Wayland display the window is shown on; nothing on any other window system.
wl_display* WaylandDisplay(SDL_Window* window);

} // namespace platterun
