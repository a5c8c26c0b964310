// Asks an X window to close the way a window manager's close button does: a WM_DELETE_WINDOW
// message; or, with --destroy, destroys it as any other client of the server can.
// Usage: x_close [--destroy] WINDOW-ID
#include <X11/Xlib.h>

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const bool destroy = argc == 3 && std::string(argv[1]) == "--destroy";
    if (argc != 2 && !destroy) {
        std::cerr << "usage: x_close [--destroy] WINDOW-ID\n";
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "x_close: cannot open the display\n";
        return 1;
    }
    const auto window = static_cast<Window>(std::strtoul(argv[argc - 1], nullptr, 0));
    if (destroy) {
        XDestroyWindow(display, window);
        XCloseDisplay(display);
        return 0;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return 0;
}
