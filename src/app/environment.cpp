#include "app/environment.hpp"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace platterun {

namespace {

const dev_t NullDevice = makedev(1, 3);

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

std::optional<std::string> AuthorityFileFault(const TGetEnv& getEnv, const TFileLookup& lookup) {
    if (!IsSet(getEnv("DISPLAY"))) {
        return std::nullopt;
    }
    // As Xlib finds it: an empty XAUTHORITY names no file, and without a home there is none.
    const char* named = getEnv("XAUTHORITY");
    const char* home = getEnv("HOME");
    if (named == nullptr && !IsSet(home)) {
        return std::nullopt;
    }
    const std::string path = named != nullptr ? named : std::string(home) + "/.Xauthority";
    const std::optional<TFileFacts> facts = path.empty() ? std::nullopt : lookup(path);
    if (!facts) {
        return std::nullopt;
    }
    const std::string file =
        "the X authority file " + Quoted(path.c_str()) + (named != nullptr ? " (XAUTHORITY)" : "");
    if (!facts->Ends) {
        return file + " is not a regular file";
    }
    if (facts->Size > MaxAuthoritySize) {
        return file + " is larger than an authority file can be (" + std::to_string(facts->Size) +
               " bytes; at most " + std::to_string(MaxAuthoritySize) + ")";
    }
    return std::nullopt;
}

std::optional<std::string> AuthorityFileFault() {
    return AuthorityFileFault([](const char* name) { return std::getenv(name); },
                              [](const std::string& path) -> std::optional<TFileFacts> {
                                  // The status only: opening a FIFO would wait for a writer.
                                  struct stat status {};
                                  if (stat(path.c_str(), &status) != 0) {
                                      return std::nullopt;
                                  }
                                  const bool null =
                                      S_ISCHR(status.st_mode) && status.st_rdev == NullDevice;
                                  return TFileFacts{S_ISREG(status.st_mode) || null,
                                                    static_cast<std::uintmax_t>(status.st_size)};
                              });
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
