#include "app/command_line.hpp"

namespace platterun {

TCommand ParseCommandLine(std::span<const std::string_view> arguments) {
    if (arguments.empty()) {
        return TCommand::Play;
    }
    if (arguments.size() == 1 && arguments[0] == "--help") {
        return TCommand::Help;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        return TCommand::Version;
    }
    return TCommand::Misuse;
}

std::string UsageText(std::string_view program) {
    return "Usage: " + std::string(program) +
           " [--help | --version]\n"
           "Dodge the plates that fly across the restaurant floor.\n"
           "Arrow keys move the waiter; Space starts a game; releasing Space after a game\n"
           "returns to the title screen. The score is shown in the window title.\n";
}

} // namespace platterun
