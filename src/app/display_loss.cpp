#include "app/display_loss.hpp"

#include <wayland-client.h>

#include "app/build_info.hpp"
#include "app/x11/display_failures.hpp"
#include "app/x11/window_system.hpp"

namespace platterun {

void ReportDisplayFailures(int fd) {
    ReportXFailures(fd, {AppName, LostDisplayMessage, LostWindowMessage});
}

bool WaylandDisplayLost(SDL_Window* window) {
    wl_display* display = WaylandDisplay(window);
    return display != nullptr && wl_display_get_error(display) != 0;
}

} // namespace platterun
