#include "app/desktop_scale.hpp"

#include <SDL.h>

#include <cstdlib>

#include "app/x11/xft_dpi.hpp"
#include "common/window_scale.hpp"

namespace platterun {

namespace {

// The window opens centred on the first screen.
constexpr int WindowDisplay = 0;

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
