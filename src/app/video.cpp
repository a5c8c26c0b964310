#include "app/video.hpp"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "app/descriptor_room.hpp"
#include "app/display_loss.hpp"
#include "app/environment.hpp"
#include "app/shell_error.hpp"
#include "app/startup_watch.hpp"
#include "app/stderr_capture.hpp"
#include "app/x11/window_system.hpp"
#include "app/x11/x11_visual.hpp"

namespace platterun {

namespace {

// SDL's X11 driver opens two connections to the server, one of them for requests from other
// threads; where two descriptors cannot be had, that is why the display did not open.
constexpr int DisplayConnections = 2;

const char* GetEnv(const char* name) {
    return std::getenv(name);
}

} // namespace

TVideo::TVideo() {
    KeepSessionBusFromStarting();
    const std::string drivers = DesktopDrivers(GetEnv);
    if (!drivers.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_DEFAULT);
    }
    // The window opens on the screen DISPLAY names, where the visual is chosen too.
    if (SdlNeedsOneScreen(GetEnv)) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_XRANDR, "0", SDL_HINT_DEFAULT);
    }
    // The game catches SIGTERM and SIGINT itself, from before SDL starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A windowed game should let the desktop composite it and blank the screen when idle.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1", SDL_HINT_DEFAULT);
    {
        // What the libraries say while SDL opens the display goes on as it came, unless the
        // display cannot be opened: then it is the reason.
        TStderrCapture libraries;
        // Xlib's own word on a server that dies now would go into the capture, and be lost.
        ReportDisplayFailures(libraries.HeldStderr());
        // A server that never answers holds SDL here: the start-up's watch must be heard.
        ReportStartUpTo(libraries.HeldStderr());
        const bool opened = SDL_Init(SDL_INIT_VIDEO) == 0;
        ReportStartUpTo(STDERR_FILENO);
        ReportDisplayFailures();
        if (!opened) {
            // Asked now, with the capture's descriptors still held as they were while SDL tried.
            const auto shortage = DescriptorShortage(DisplayConnections);
            const std::string said = libraries.Take();
            if (shortage) {
                SDL_Quit();
                throw TWindowError(CannotOpenDisplay(GetEnv) + ": " + *shortage);
            }
            const std::string reason = (said.empty() ? "" : said + "; ") + SDL_GetError();
            SDL_Quit();
            throw TWindowError(CannotOpenDisplay(GetEnv) + " (" + reason + ")");
        }
    }
    if (OnX11()) {
        // Software frames straight to the window: a GL texture costs more than the frame. Only
        // on X11: Wayland windows have no surface of their own, only the one drawn through GL.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        PreferDrawableVisual();
    }
    // Gamepads are welcome but not needed: the game plays on without them. The loop reads them
    // itself (event_pump), so that SDL's pump does not ask for new ones at every pass.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TVideo::~TVideo() {
    SDL_Quit();
}

} // namespace platterun
