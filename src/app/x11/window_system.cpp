/*
 * Asks SDL which window system it runs on and hands out the native handles. Both handle getters go
 * through one query and check the subsystem before reading, because SDL keeps the handles of all
 * systems in one union.
 */
#include "app/x11/window_system.hpp"

#include <SDL_syswm.h>

#include <cstring>

#include "app/x11/xlib_window.hpp"

namespace platterun {

namespace {

// What SDL says of the window's system; nothing when it cannot say.
std::optional<SDL_SysWMinfo> WindowInfo(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads this version to learn the struct's layout, so it must be filled in before the
    // call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) {
        return std::nullopt;
    }
    return info;
}

} // namespace

bool OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

std::optional<TXlibWindow> XlibWindow(SDL_Window* window) {
    const auto info = WindowInfo(window);
    if (!info || info->subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    return TXlibWindow{info->info.x11.display, info->info.x11.window};
}

wl_display* WaylandDisplay(SDL_Window* window) {
    const auto info = WindowInfo(window);
    return info && info->subsystem == SDL_SYSWM_WAYLAND ? info->info.wl.display : nullptr;
}

} // namespace platterun
