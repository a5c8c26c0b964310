#include "app/display_loss.hpp"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "app/build_info.hpp"

namespace platterun {

namespace {

// Xlib calls this when the connection breaks; nothing can be drawn or freed after it, so the game
// says so and leaves at once. Only async-signal-safe calls, since it may run from deep in Xlib.
int LostDisplay(Display*) {
    static constexpr char Message[] = "platterun: lost the connection to the display\n";
    const ssize_t written = write(STDERR_FILENO, Message, sizeof Message - 1);
    static_cast<void>(written);
    _exit(1);
}

} // namespace

void ReportLostDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
        XSetIOErrorHandler(LostDisplay);
    }
}

} // namespace platterun
