#include "app/desktop_scale.hpp"

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

#include "app/window_scale.hpp"

namespace platterun {

namespace {

// The window opens centred on the first screen.
constexpr int WindowDisplay = 0;

// The server's resources as they are now: a connection of its own reads them when it opens.
std::optional<double> ServerXftDpi() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) {
        return std::nullopt;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return std::nullopt;
    }
    const char* resources = XResourceManagerString(display);
    const std::optional<double> dpi =
        resources != nullptr ? XftDpiResource(resources) : std::nullopt;
    XCloseDisplay(display);
    return dpi;
}

} // namespace

std::int32_t DesktopWindowScale(std::optional<std::int32_t> option) {
    TScaleSources sources;
    sources.Option = option;
    if (!option) {
        if (const char* gdkScale = std::getenv("GDK_SCALE")) {
            sources.GdkScale = gdkScale;
        }
        sources.XftDpi = ServerXftDpi();
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(WindowDisplay, &usable) == 0 ||
        SDL_GetDisplayBounds(WindowDisplay, &usable) == 0) {
        sources.UsableWidth = usable.w;
        sources.UsableHeight = usable.h;
    }
    return ChooseWindowScale(sources);
}

} // namespace platterun
