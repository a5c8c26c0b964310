#include "app/display_loss.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <wayland-client.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/build_info.hpp"

namespace platterun {

namespace {

constexpr std::size_t ErrorTextSize = 128;

int ReportFd = STDERR_FILENO;

void Say(std::string_view text) {
    const ssize_t written = write(ReportFd, text.data(), text.size());
    static_cast<void>(written);
}

void SayLine(std::string_view text) {
    Say(AppName);
    Say(": ");
    Say(text);
    Say("\n");
}

// Xlib calls this when the connection breaks; nothing can be drawn or freed after it, so the game
// says so and leaves at once. Only async-signal-safe calls, since it may run from deep in Xlib.
int LostDisplay(Display*) {
    SayLine(LostDisplayMessage);
    _exit(1);
}

// An error that no part of the game waited for: by Xlib's default the process ends too, after
// six lines of protocol. A request on a window that is no more is the window lost.
int RefusedRequest(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        SayLine(LostWindowMessage);
    } else {
        std::array<char, ErrorTextSize> text{};
        XGetErrorText(display, error->error_code, text.data(), static_cast<int>(text.size()));
        SayLine("the X server refused a request: " + std::string(text.data()) + " (request " +
                std::to_string(error->request_code) + "." + std::to_string(error->minor_code) +
                ")");
    }
    _exit(1);
}

} // namespace

// SDL's X11 driver puts a handler of its own in front of ours, which passes errors on to it:
// ours is set once, before SDL starts, and never over SDL's.
void ReportDisplayFailures(int fd) {
    ReportFd = fd;
    static const bool set = [] {
        XSetIOErrorHandler(LostDisplay);
        XSetErrorHandler(RefusedRequest);
        return true;
    }();
    static_cast<void>(set);
}

bool WaylandDisplayLost(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_WAYLAND &&
           wl_display_get_error(info.info.wl.display) != 0;
}

} // namespace platterun
