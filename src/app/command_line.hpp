// What the command line asks for (GNU-style long options read with getopt_long), and the texts
// that --help, --version and a wrong command line print.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/window_scale.hpp"

namespace platterun {

enum class TCommand { Play, Help, Version, Misuse };

struct TCommandLine {
    TCommand Command = TCommand::Play;
    // Only when the player asked for one; otherwise the window picks its own.
    std::optional<int> Scale;
    // For a misuse: what was wrong, in one line without the program's name.
    std::string Error;
};

// Reads argv[1...] as getopt_long does; argv[0] is only the program's name. getopt_long may
// reorder the pointers, never the strings. --help and --version answer at once, whatever follows.
TCommandLine ParseCommandLine(std::span<char*> argv);

std::string HelpText();
std::string VersionText();
// What a wrong command line prints on stderr: the error and where to look, not the whole help.
std::string MisuseText(std::string_view error);

} // namespace platterun
