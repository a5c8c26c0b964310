#include "app/environment.hpp"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace platterun {

namespace {

bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

std::string Quoted(const char* value) {
    return '"' + std::string(value) + '"';
}

} // namespace

bool HasDisplay(const TGetEnv& getEnv) {
    return IsSet(getEnv("SDL_VIDEODRIVER")) || IsSet(getEnv("DISPLAY")) ||
           IsSet(getEnv("WAYLAND_DISPLAY"));
}

std::string DesktopDrivers(const TGetEnv& getEnv) {
    if (IsSet(getEnv("SDL_VIDEODRIVER"))) {
        return {};
    }
    const bool x11 = IsSet(getEnv("DISPLAY"));
    const bool wayland = IsSet(getEnv("WAYLAND_DISPLAY"));
    return x11 && wayland ? "x11,wayland" : x11 ? "x11" : wayland ? "wayland" : "";
}

std::string CannotOpenDisplay(const TGetEnv& getEnv) {
    const char* x11 = getEnv("DISPLAY");
    const char* wayland = getEnv("WAYLAND_DISPLAY");
    std::string message = "cannot open the display";
    if (IsSet(x11)) {
        message += ' ' + Quoted(x11);
    }
    if (IsSet(x11) && IsSet(wayland)) {
        message += " nor the Wayland display";
    } else if (IsSet(wayland)) {
        message = "cannot open the Wayland display";
    }
    if (IsSet(wayland)) {
        message += ' ' + Quoted(wayland);
    }
    return message;
}

void SetWindowClassDefaults(std::string_view appId) {
    const std::string id(appId);
    setenv("SDL_VIDEO_X11_WMCLASS", id.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", id.c_str(), 0);
}

// libdbus finds a running bus by its address, or else at $XDG_RUNTIME_DIR/bus.
bool SessionBusWouldBeStarted(const TGetEnv& getEnv,
                              const std::function<bool(const std::string&)>& exists) {
    if (IsSet(getEnv("DBUS_SESSION_BUS_ADDRESS"))) {
        return false;
    }
    const char* runtime = getEnv("XDG_RUNTIME_DIR");
    return !IsSet(runtime) || !exists(std::string(runtime) + "/bus");
}

void KeepSessionBusFromStarting() {
    const auto exists = [](const std::string& path) {
        std::error_code error;
        return std::filesystem::exists(path, error);
    };
    if (SessionBusWouldBeStarted([](const char* name) { return std::getenv(name); }, exists)) {
        setenv("DBUS_SESSION_BUS_ADDRESS", NoSessionBus, 1);
    }
}

} // namespace platterun
