#include <gtest/gtest.h>

#include <map>

#include "app/command_line.hpp"
#include "app/environment.hpp"

namespace platterun {
namespace {

TEST(CommandLine, TakesOnlyHelpAndVersion) {
    using Args = std::vector<std::string_view>;
    const std::pair<Args, TCommand> cases[] = {
        {{}, TCommand::Play},
        {{"--help"}, TCommand::Help},
        {{"-h"}, TCommand::Misuse},
        {{"--version"}, TCommand::Version},
        {{"--fullscreen"}, TCommand::Misuse},
        {{"--help", "--version"}, TCommand::Misuse},
        {{""}, TCommand::Misuse},
        {{"save.dat"}, TCommand::Misuse},
    };
    for (const auto& [args, expected] : cases) {
        EXPECT_EQ(ParseCommandLine(args), expected) << (args.empty() ? "" : args[0]);
    }
    EXPECT_NE(UsageText("platterun").find("Usage: platterun"), std::string::npos);
}

TEST(Environment, NeedsADisplayOrAChosenDriver) {
    using Env = std::map<std::string, std::string>;
    const std::pair<Env, bool> cases[] = {
        {{}, false},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
        {{{"DISPLAY", ":0"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"SDL_VIDEODRIVER", "offscreen"}}, true},
    };
    for (const auto& [env, expected] : cases) {
        const auto get = [&env](const char* name) -> const char* {
            const auto found = env.find(name);
            return found == env.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(HasDisplay(get), expected);
    }
}

} // namespace
} // namespace platterun
