// A clear word when the display goes away under the game, instead of Xlib's own report on X11
// or a quiet end on Wayland.
#pragma once

#include <SDL.h>

#include <string_view>

namespace platterun {

inline constexpr std::string_view LostDisplayMessage = "lost the connection to the display";

// Call after SDL has opened its video driver; on X11 the game then says so and exits 1 the
// moment the connection breaks.
void ReportLostDisplay();

// Whether the Wayland compositor has gone: SDL then reports it only as a quit.
bool WaylandDisplayLost(SDL_Window* window);

} // namespace platterun
