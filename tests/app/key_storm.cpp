// Presses and releases one key many times over, as fast as the X server takes it, through the
// XTest extension, to whatever window has the keyboard; returns once the server has made every
// event. Usage: key_storm KEYSYM PAIRS
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: key_storm KEYSYM PAIRS\n";
        return 2;
    }
    const long pairs = std::strtol(argv[2], nullptr, 10);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "key_storm: cannot open the display\n";
        return 1;
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (XTestQueryExtension(display, &event, &error, &major, &minor) == False) {
        std::cerr << "key_storm: the server has no XTest\n";
        return 1;
    }
    const KeySym key = XStringToKeysym(argv[1]);
    const KeyCode code = key == NoSymbol ? 0 : XKeysymToKeycode(display, key);
    if (code == 0) {
        std::cerr << "key_storm: no key sends " << argv[1] << "\n";
        return 1;
    }
    // Xlib sends the requests as its buffer fills; the last ones go with the round trip that
    // waits for the server to have made every event.
    for (long i = 0; i < pairs; ++i) {
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
