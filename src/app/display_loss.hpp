// A clear word when the display goes away under the game or refuses it, instead of Xlib's own
// report (or none at all) on X11, or a quiet end on Wayland.
#pragma once

#include <SDL.h>
#include <unistd.h>

#include <string_view>

namespace platterun {

inline constexpr std::string_view LostDisplayMessage = "lost the connection to the display";
inline constexpr std::string_view LostWindowMessage =
    "the window is gone: another program destroyed it, or the display is closing";

// Call before SDL opens its video driver: from then on a broken X connection, or an X error
// that no part of the game handles itself (a window destroyed by another client), makes the
// game say so in one line on fd and exit 1 (x11/display_failures). While stderr is held back,
// fd is the real one; a later call only moves the report to another descriptor.
void ReportDisplayFailures(int fd = STDERR_FILENO);

// Whether the Wayland compositor has gone: SDL then reports it only as a quit.
bool WaylandDisplayLost(SDL_Window* window);

} // namespace platterun
