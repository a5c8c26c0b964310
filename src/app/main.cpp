// Start-up and shutdown of the game: command line, environment, the watchdogs, font, SDL and the
// window.
#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <span>
#include <string>

#include "app/build_info.hpp"
#include "app/command_line.hpp"
#include "app/desktop_scale.hpp"
#include "app/environment.hpp"
#include "app/main_window.hpp"
#include "app/quit_signal.hpp"
#include "app/startup_watch.hpp"
#include "app/video.hpp"
#include "render/font_lookup.hpp"

namespace {

using namespace platterun;

constexpr int ExitFailure = 1;
constexpr int ExitMisuse = 2;

// unwatched: why the quit's watchdog could not start, or 0.
int Play(std::optional<std::int32_t> scaleOption, int unwatched) {
    if (!HasDisplay([](const char* name) { return std::getenv(name); })) {
        std::cerr << AppName << ": no display to open the window on (DISPLAY and "
                  << "WAYLAND_DISPLAY are both unset)\n";
        return ExitFailure;
    }
    if (unwatched == 0) {
        unwatched = WatchStartUp();
    }
    if (unwatched != 0) {
        std::cerr << AppName << ": cannot start the threads that watch the start-up and the end: "
                  << std::strerror(unwatched) << " (a limit of processes, ulimit -u, counts "
                  << "threads too)\n";
        return ExitFailure;
    }
    if (const auto fault = AuthorityFileFault()) {
        std::cerr << AppName << ": " << *fault << '\n';
        return ExitFailure;
    }
    SetWindowClassDefaults(AppId);
    try {
        StartUpStep("looking for a font");
        TTextFace face(FindJapaneseFont(GameTexts), TextSizes, GameTexts);
        if (QuitRequested()) {
            return EXIT_SUCCESS;
        }
        StartUpStep("opening the display");
        TVideo video;
        TGame game;
        StartUpStep("reading the desktop's scale");
        const std::int32_t scale = DesktopWindowScale(scaleOption);
        if (scaleOption && scale < *scaleOption) {
            std::cerr << AppName << ": --scale=" << *scaleOption
                      << " would make the window larger than the screen; using --scale=" << scale
                      << '\n';
        }
        StartUpStep("making the window");
        TfrmMain frmMain(game, face, scale);
        StartUpStep("showing the window");
        EndStartUpWhenShown();
        frmMain.Run();
    } catch (const std::exception& error) {
        std::cerr << AppName << ": " << error.what() << '\n';
        return ExitFailure;
    }
    return EXIT_SUCCESS;
}

// Prints an answer to --help or --version; a stdout that cannot take it (a full disk, a closed
// descriptor) is a failure that says so, never an answer lost with a success.
int Answer(const std::string& text) {
    std::cout << text << std::flush;
    if (!std::cout) {
        std::cerr << AppName << ": write error: " << std::strerror(errno) << '\n';
        return ExitFailure;
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    // An answer to --help needs no watchdog; only a game does.
    const int unwatched = CatchQuitSignals();
    const TCommandLine commandLine = ParseCommandLine(std::span<char*>(argv, argv + argc));
    switch (commandLine.Command) {
    case TCommand::Help:
        return Answer(HelpText());
    case TCommand::Version:
        return Answer(VersionText());
    case TCommand::Misuse:
        std::cerr << MisuseText(commandLine.Error);
        return ExitMisuse;
    case TCommand::Play:
        break;
    }
    return Play(commandLine.Scale, unwatched);
}
