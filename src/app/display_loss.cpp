#include "app/display_loss.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <wayland-client.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "app/build_info.hpp"

namespace platterun {

namespace {

void Say(std::string_view text) {
    const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
    static_cast<void>(written);
}

// Xlib calls this when the connection breaks; nothing can be drawn or freed after it, so the game
// says so and leaves at once. Only async-signal-safe calls, since it may run from deep in Xlib.
int LostDisplay(Display*) {
    Say(AppName);
    Say(": ");
    Say(LostDisplayMessage);
    Say("\n");
    _exit(1);
}

} // namespace

void ReportLostDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        XSetIOErrorHandler(LostDisplay);
    }
}

bool WaylandDisplayLost(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_WAYLAND &&
           wl_display_get_error(info.info.wl.display) != 0;
}

} // namespace platterun
