// What the game needs from its environment before SDL starts: a display, the SDL drivers that
// can show a window on it, an X authority file that can be read to its end, its window class,
// and a session bus that nothing has to start.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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

// Xlib reads the whole X authority file at every connection, with no bound and no timeout: a
// device or a FIFO there (XAUTHORITY=/dev/zero) would hang the start-up without a word, a huge
// file stall it. An authority file holds a few entries of some hundred bytes; this is room for
// 64 of the largest the format can write (four strings of at most 65535 bytes each).
inline constexpr std::uintmax_t MaxAuthoritySize = 16U << 20U;

// What the file system says of a path: nothing where there is no file.
struct TFileFacts {
    // A regular file, or the null device (XAUTHORITY=/dev/null, for no authority), which reads
    // as empty: a file that has an end.
    bool Ends = false;
    std::uintmax_t Size = 0;
};
using TFileLookup = std::function<std::optional<TFileFacts>(const std::string&)>;

// Why the X authority file Xlib would read cannot be read to its end (the one XAUTHORITY names,
// else ~/.Xauthority), where an X display is named; nothing where it can, or there is none.
std::optional<std::string> AuthorityFileFault(const TGetEnv& getEnv, const TFileLookup& lookup);
// The same, asked of this process's environment and file system.
std::optional<std::string> AuthorityFileFault();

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
