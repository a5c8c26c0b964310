// What the game needs from its environment before SDL starts: a display, the SDL drivers that
// can show a window on it, its window class, and a session bus that nothing has to start.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platterun {

using TGetEnv = std::function<const char*(const char*)>;

// Without a display SDL would quietly pick an invisible offscreen driver; a driver the user
// named on purpose is theirs to choose.
bool HasDisplay(const TGetEnv& getEnv);

// The SDL video drivers to try, in SDL's own order: those of the displays the environment
// names, so that a display that cannot be opened is an error and never an invisible window on
// SDL's offscreen or dummy driver. Empty when SDL_VIDEODRIVER chooses.
std::string DesktopDrivers(const TGetEnv& getEnv);

// "cannot open the display ..." naming the displays the environment names.
std::string CannotOpenDisplay(const TGetEnv& getEnv);

// The X screen an X display name asks for, as Xlib reads it ("host:0.1" is screen 1); 0 where
// the name gives none or is no display name at all.
int NamedScreen(std::string_view display);

// SDL's X11 driver lists the outputs of every screen and makes a window on the screen of the
// first output its centre lies on: on a screen other than the first, where each screen starts at
// 0, 0, that is always the first screen's. Without RandR it lists the named screen alone, as one
// output; only then does the game ask SDL for that.
bool SdlNeedsOneScreen(const TGetEnv& getEnv);

// The window class (X11 WM_CLASS, Wayland app id) is the application id unless the user set one.
void SetWindowClassDefaults(std::string_view appId);

// Where no session bus is named or running, libdbus would start one through dbus-launch, which
// forks, may leave a daemon behind and writes under ~/.dbus. An address of no known kind makes
// libdbus give up at once instead; SDL then goes on without the bus.
inline constexpr const char* NoSessionBus = "disabled:";
bool SessionBusWouldBeStarted(const TGetEnv& getEnv,
                              const std::function<bool(const std::string&)>& exists);
void KeepSessionBusFromStarting();

} // namespace platterun
