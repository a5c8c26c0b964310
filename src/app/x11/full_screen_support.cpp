#include "app/x11/full_screen_support.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

#include "app/x11/xlib_window.hpp"

namespace platterun {

namespace {

// Far more atoms than a window manager names among what it supports.
constexpr long MostAtoms = 4096;

// The items of a window's property of 32-bit items of this type; none when it has no such
// property. Xlib hands such items over as longs.
std::vector<unsigned long> Items(Display* display, Window on, Atom property, Atom type, long most) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, on, property, 0, most, False, type, &actual, &format, &count,
                           &after, &data) == Success &&
        actual == type && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}

// The window a property names, or None.
Window NamedWindow(Display* display, Window on, Atom property) {
    const std::vector<unsigned long> named = Items(display, on, property, XA_WINDOW, 1);
    return named.size() == 1 ? named[0] : None;
}

bool Supports(Display* display, Window root, Atom wanted) {
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    const std::vector<unsigned long> atoms = Items(display, root, supported, XA_ATOM, MostAtoms);
    return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

} // namespace

bool CanGoFullScreen(SDL_Window* window) {
    const auto xlib = XlibWindow(window);
    if (!xlib) {
        return true;
    }
    Display* display = xlib->Connection;
    const Window root = DefaultRootWindow(display);
    // A running manager names its own check window, which names itself back.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window manager = NamedWindow(display, root, check);
    // The check window may be gone with its manager: no error report for that.
    const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const bool alive = manager != None && NamedWindow(display, manager, check) == manager;
    XSync(display, False);
    XSetErrorHandler(previous);
    return alive &&
           Supports(display, root, XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
}

} // namespace platterun
