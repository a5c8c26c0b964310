#include "app/environment.hpp"

#include <cstdlib>
#include <string>

namespace platterun {

namespace {

bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

} // namespace

bool HasDisplay(const TGetEnv& getEnv) {
    return IsSet(getEnv("SDL_VIDEODRIVER")) || IsSet(getEnv("DISPLAY")) ||
           IsSet(getEnv("WAYLAND_DISPLAY"));
}

void SetWindowClassDefaults(std::string_view appId) {
    const std::string id(appId);
    setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 0);
}

} // namespace platterun
