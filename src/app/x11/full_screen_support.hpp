// Whether the desktop can show the window in full screen. On X11 only a window manager does it,
// and SDL believes a window full screen as soon as it asks, whether or not anyone obliges.
#pragma once

#include <SDL.h>

namespace platterun {

// True on X11 only while a window manager runs that takes full-screen requests (it names
// _NET_WM_STATE_FULLSCREEN among what it supports); true on other desktops, whose compositor
// does it itself.
bool CanGoFullScreen(SDL_Window* window);

} // namespace platterun
