#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "app/environment.hpp"

namespace platterun {
namespace {

using TVariables = std::map<std::string, std::string>;

TGetEnv From(const TVariables& variables) {
    return [&variables](const char* name) -> const char* {
        const auto it = variables.find(name);
        return it == variables.end() ? nullptr : it->second.c_str();
    };
}

struct TDisplayCase {
    TVariables Variables;
    std::string Drivers;
    std::string Message;
};

// SDL may only try the drivers of the displays named; it falls back to nothing invisible.
TEST(Environment, DriversAndMessageFollowTheDisplaysNamed) {
    const TDisplayCase cases[] = {
        {{{"DISPLAY", ":0"}}, "x11", "cannot open the display \":0\""},
        {{{"WAYLAND_DISPLAY", "wayland-1"}},
         "wayland",
         "cannot open the Wayland display \"wayland-1\""},
        {{{"DISPLAY", ":3"}, {"WAYLAND_DISPLAY", "w"}},
         "x11,wayland",
         "cannot open the display \":3\" nor the Wayland display \"w\""},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", "w"}},
         "wayland",
         "cannot open the Wayland display \"w\""},
        // The user's own choice of driver stands, even SDL's offscreen one.
        {{{"SDL_VIDEODRIVER", "offscreen"}, {"DISPLAY", ":0"}},
         "",
         "cannot open the display \":0\""},
    };
    for (const TDisplayCase& c : cases) {
        const TGetEnv getEnv = From(c.Variables);
        EXPECT_EQ(DesktopDrivers(getEnv), c.Drivers) << c.Message;
        EXPECT_EQ(CannotOpenDisplay(getEnv), c.Message);
    }
}

struct TBusCase {
    TVariables Variables;
    std::set<std::string> Files;
    bool Started;
};

TEST(Environment, SessionBusIsStartedOnlyWhenNoneIsNamedOrRunning) {
    const TBusCase cases[] = {
        {{}, {}, true},
        {{{"XDG_RUNTIME_DIR", "/run/user/7"}}, {}, true},
        {{{"XDG_RUNTIME_DIR", "/run/user/7"}}, {"/run/user/7/bus"}, false},
        {{{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/tmp/b"}}, {}, false},
        {{{"DBUS_SESSION_BUS_ADDRESS", ""}, {"XDG_RUNTIME_DIR", "/r"}}, {}, true},
    };
    for (const TBusCase& c : cases) {
        const auto exists = [&c](const std::string& path) { return c.Files.count(path) != 0; };
        EXPECT_EQ(SessionBusWouldBeStarted(From(c.Variables), exists), c.Started)
            << c.Variables.size() << " variables, " << c.Files.size() << " files";
    }
}

TEST(Environment, TheScreenADisplayNameAsksFor) {
    const std::pair<const char*, int> cases[] = {
        {":0", 0},
        {":0.0", 0},
        {":0.1", 1},
        {":12.3", 3},
        {"unix:5.1", 1},
        {"localhost:10.2", 2},
        {"host:0", 0},
        {"[::1]:0.1", 1},
        {"tcp/host:1.4", 4},
        {":1.", 0},
        {":.1", 0},
        {":0.x", 0},
        {":0.1x", 0},
        {"garbage", 0},
        {"", 0},
        {"host.example:0", 0},
    };
    for (const auto& [display, screen] : cases) {
        EXPECT_EQ(NamedScreen(display), screen) << display;
    }
}

TEST(Environment, SdlIsAskedForOneScreenOnlyOffTheFirst) {
    const std::pair<TVariables, bool> cases[] = {
        {{{"DISPLAY", ":0.1"}}, true},
        {{{"DISPLAY", ":0"}}, false},
        {{{"DISPLAY", ":0.0"}}, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {{}, false},
    };
    for (const auto& [variables, one] : cases) {
        EXPECT_EQ(SdlNeedsOneScreen(From(variables)), one);
    }
}

} // namespace
} // namespace platterun
