#include "app/x11/display_failures.hpp"

#include <X11/Xlib.h>
#include <unistd.h>

#include <array>
#include <string>

namespace platterun {

namespace {

constexpr std::size_t ErrorTextSize = 128;

int ReportFd = STDERR_FILENO;
TDisplayFailureWords Words;

void Say(std::string_view text) {
    const ssize_t written = write(ReportFd, text.data(), text.size());
    static_cast<void>(written);
}

void SayLine(std::string_view text) {
    Say(Words.Name);
    Say(": ");
    Say(text);
    Say("\n");
}

// Xlib calls this when the connection breaks; nothing can be drawn or freed after it, so the game
// says so and leaves at once. Only async-signal-safe calls, since it may run from deep in Xlib.
int LostDisplay(Display*) {
    SayLine(Words.LostDisplay);
    _exit(1);
}

// An error that no part of the game waited for: by Xlib's default the process ends too, after
// six lines of protocol. A request on a window that is no more is the window lost.
int RefusedRequest(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        SayLine(Words.LostWindow);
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

void ReportXFailures(int fd, const TDisplayFailureWords& words) {
    ReportFd = fd;
    Words = words;
    static const bool set = [] {
        XSetIOErrorHandler(LostDisplay);
        XSetErrorHandler(RefusedRequest);
        return true;
    }();
    static_cast<void>(set);
}

} // namespace platterun
