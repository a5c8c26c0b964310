#include "app/environment.hpp"

#include <charconv>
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

int NamedScreen(std::string_view display) {
    const auto colon = display.rfind(':');
    if (colon == std::string_view::npos) {
        return 0;
    }
    const std::string_view rest = display.substr(colon + 1);
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0) {
        return 0;
    }
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::string_view screen = rest.substr(dot + 1);
    if (!digits(rest.substr(0, dot)) || !digits(screen)) {
        return 0;
    }
    int number = 0;
    std::from_chars(screen.data(), screen.data() + screen.size(), number);
    return number;
}

bool SdlNeedsOneScreen(const TGetEnv& getEnv) {
    const char* display = getEnv("DISPLAY");
    return IsSet(display) && NamedScreen(display) != 0;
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
