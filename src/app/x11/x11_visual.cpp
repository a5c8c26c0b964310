/*
 * Picks a visual for the window before SDL makes it, and passes the choice on as an SDL hint. The
 * screen's visuals are read over a short-lived connection, copied into plain records and handed to
 * ChooseVisual; no hint is set when that returns nothing.
 */
#include "app/x11/x11_visual.hpp"

#include "app/x11/visual_choice.hpp"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

namespace platterun {

namespace {

TVisual FromXlib(const XVisualInfo& info) {
    return {info.visualid, info.c_class == TrueColor, info.depth,
            info.red_mask, info.green_mask,           info.blue_mask};
}

} // namespace

void PreferDrawableVisual() {
    for (const char* hint : {SDL_HINT_VIDEO_X11_WINDOW_VISUALID, "SDL_VIDEO_X11_VISUALID"}) {
        const char* chosen = SDL_GetHint(hint);
        // An empty hint counts as no choice.
        if (chosen != nullptr && chosen[0] != '\0') {
            return;
        }
    }
    // SDL keeps its own connection to itself; a short one of our own reads the screen's visuals.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return;
    }
    const int screen = DefaultScreen(display);
    XVisualInfo wanted{};
    wanted.screen = screen;
    int count = 0;
    XVisualInfo* infos = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
    std::vector<TVisual> all;
    all.reserve(static_cast<std::size_t>(count));
    // Stays at its defaults if the screen's visual is not listed; with DirectRgb false it then
    // counts as one SDL cannot draw in.
    TVisual own;
    const VisualID ownId = XVisualIDFromVisual(DefaultVisual(display, screen));
    for (int i = 0; i < count; ++i) {
        all.push_back(FromXlib(infos[i]));
        if (infos[i].visualid == ownId) {
            own = all.back();
        }
    }
    if (infos != nullptr) {
        XFree(infos);
    }
    XCloseDisplay(display);
    if (const auto id = ChooseVisual(own, all)) {
        // The lowest priority, so a value set elsewhere with a higher one is kept.
        SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(*id).c_str(),
                                SDL_HINT_DEFAULT);
    }
}

} // namespace platterun
