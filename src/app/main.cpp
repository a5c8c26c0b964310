// Start-up and shutdown of the game: command line, environment, font, SDL and the window.
#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <span>

#include "app/build_info.hpp"
#include "app/command_line.hpp"
#include "app/desktop_scale.hpp"
#include "app/display_loss.hpp"
#include "app/environment.hpp"
#include "app/main_window.hpp"
#include "render/font_lookup.hpp"

namespace {

using namespace platterun;

constexpr int ExitFailure = 1;
constexpr int ExitMisuse = 2;

// SDL for the length of the game; quitting it closes the display connection last.
class TVideo {
  public:
    TVideo() {
        // Software frames straight to the window: a GL texture costs more than the frame.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        // A windowed game should let the desktop composite it and blank the screen when idle.
        SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1", SDL_HINT_DEFAULT);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            throw TStartupError(std::string("cannot start SDL: ") + SDL_GetError());
        }
        // Gamepads are welcome but not needed: the game plays on without them.
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        ReportLostDisplay();
    }
    ~TVideo() { SDL_Quit(); }
    TVideo(const TVideo&) = delete;
    TVideo& operator=(const TVideo&) = delete;
};

int Play(std::optional<std::int32_t> scaleOption) {
    if (!HasDisplay([](const char* name) { return std::getenv(name); })) {
        std::cerr << AppName << ": no display to open the window on (DISPLAY and "
                  << "WAYLAND_DISPLAY are both unset)\n";
        return ExitFailure;
    }
    SetWindowClassDefaults(AppId);
    try {
        TTextFace face(FindJapaneseFont(GameTexts), TextSizes, GameTexts);
        TVideo video;
        TGame game;
        const std::int32_t scale = DesktopWindowScale(scaleOption);
        if (scaleOption && scale < *scaleOption) {
            std::cerr << AppName << ": --scale=" << *scaleOption
                      << " would make the window larger than the screen; using --scale=" << scale
                      << '\n';
        }
        TfrmMain frmMain(game, face, scale);
        frmMain.Run();
    } catch (const std::exception& error) {
        std::cerr << AppName << ": " << error.what() << '\n';
        return ExitFailure;
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    const TCommandLine commandLine = ParseCommandLine(std::span<char*>(argv, argv + argc));
    switch (commandLine.Command) {
    case TCommand::Help:
        std::cout << HelpText();
        return EXIT_SUCCESS;
    case TCommand::Version:
        std::cout << VersionText();
        return EXIT_SUCCESS;
    case TCommand::Misuse:
        std::cerr << MisuseText(commandLine.Error);
        return ExitMisuse;
    case TCommand::Play:
        break;
    }
    return Play(commandLine.Scale);
}
