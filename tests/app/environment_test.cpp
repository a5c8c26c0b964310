#include <gtest/gtest.h>

#include <map>
#include <optional>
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

// Xlib would read the authority file to its end: a device, a FIFO or a huge file is refused by
// name before it starts; a file that is missing or ordinary is Xlib's to read.
TEST(Environment, AnAuthorityFileThatCannotBeReadToItsEndIsNamed) {
    struct Case {
        TVariables Variables;
        std::map<std::string, TFileFacts> Files;
        std::optional<std::string> Fault;
    };
    const TFileFacts device{false, 0};
    const TFileFacts small{true, 120};
    const Case cases[] = {
        {{{"DISPLAY", ":1"}, {"XAUTHORITY", "/dev/zero"}},
         {{"/dev/zero", device}},
         "the X authority file \"/dev/zero\" (XAUTHORITY) is not a regular file"},
        {{{"DISPLAY", ":1"}, {"HOME", "/home/w"}},
         {{"/home/w/.Xauthority", device}},
         "the X authority file \"/home/w/.Xauthority\" is not a regular file"},
        {{{"DISPLAY", ":1"}, {"XAUTHORITY", "/big"}},
         {{"/big", {true, 16777217}}},
         "the X authority file \"/big\" (XAUTHORITY) is larger than an authority file can be "
         "(16777217 bytes; at most 16777216)"},
        {{{"DISPLAY", ":1"}, {"XAUTHORITY", "/edge"}}, {{"/edge", {true, 16777216}}}, std::nullopt},
        {{{"DISPLAY", ":1"}, {"XAUTHORITY", "/dev/null"}},
         {{"/dev/null", {true, 0}}},
         std::nullopt},
        {{{"DISPLAY", ":1"}, {"XAUTHORITY", "/a"}, {"HOME", "/h"}},
         {{"/a", small}, {"/h/.Xauthority", device}},
         std::nullopt},
        {{{"DISPLAY", ":1"}, {"XAUTHORITY", ""}, {"HOME", "/h"}},
         {{"/h/.Xauthority", device}},
         std::nullopt},
        {{{"DISPLAY", ":1"}, {"XAUTHORITY", "/missing"}}, {}, std::nullopt},
        {{{"DISPLAY", ":1"}}, {{"/.Xauthority", device}}, std::nullopt},
        {{{"WAYLAND_DISPLAY", "w"}, {"XAUTHORITY", "/dev/zero"}},
         {{"/dev/zero", device}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        const auto lookup = [&c](const std::string& path) -> std::optional<TFileFacts> {
            const auto it = c.Files.find(path);
            return it == c.Files.end() ? std::nullopt : std::optional<TFileFacts>(it->second);
        };
        EXPECT_EQ(AuthorityFileFault(From(c.Variables), lookup), c.Fault)
            << (c.Fault ? *c.Fault : "no fault");
    }
}

} // namespace
} // namespace platterun
