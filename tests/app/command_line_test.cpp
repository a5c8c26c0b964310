#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/build_info.hpp"
#include "app/command_line.hpp"
#include "app/environment.hpp"

namespace platterun {
namespace {

// getopt_long wants writable argv the way main gets it: program name first, then the words.
TCommandLine Parse(const std::vector<std::string>& words) {
    std::vector<std::string> storage{"platterun"};
    storage.insert(storage.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& word : storage) {
        argv.push_back(word.data());
    }
    return ParseCommandLine(argv);
}

TEST(CommandLine, ReadsTheOptionsAndSaysWhatIsWrong) {
    struct TCase {
        std::vector<std::string> Words;
        TCommand Command;
        std::optional<int> Scale;
        std::string Error;
    };
    const TCase cases[] = {
        {{}, TCommand::Play, std::nullopt, ""},
        {{"--help"}, TCommand::Help, std::nullopt, ""},
        {{"--he"}, TCommand::Help, std::nullopt, ""},
        {{"--version"}, TCommand::Version, std::nullopt, ""},
        {{"--help", "--version"}, TCommand::Help, std::nullopt, ""},
        {{"--version", "--bogus"}, TCommand::Version, std::nullopt, ""},
        {{"--scale", "3"}, TCommand::Play, 3, ""},
        {{"--scale=1"}, TCommand::Play, 1, ""},
        {{"--scale=8"}, TCommand::Play, 8, ""},
        {{"--scale=2", "--scale=5"}, TCommand::Play, 5, ""},
        {{"--scale=2", "--help"}, TCommand::Help, std::nullopt, ""},
        {{"--bogus"}, TCommand::Misuse, std::nullopt, "unrecognized option '--bogus'"},
        {{"--bogus=3"}, TCommand::Misuse, std::nullopt, "unrecognized option '--bogus=3'"},
        {{"--fullscreen"}, TCommand::Misuse, std::nullopt, "unrecognized option '--fullscreen'"},
        {{"--bogus", "--help"}, TCommand::Misuse, std::nullopt, "unrecognized option '--bogus'"},
        {{"-h"}, TCommand::Misuse, std::nullopt, "invalid option -- 'h'"},
        {{"--help=yes"},
         TCommand::Misuse,
         std::nullopt,
         "option '--help' doesn't allow an argument"},
        {{"--scale"}, TCommand::Misuse, std::nullopt, "option '--scale' requires an argument"},
        {{"--scale="},
         TCommand::Misuse,
         std::nullopt,
         "invalid argument '' for '--scale': give a whole number from 1 to 8"},
        {{"--scale=0"},
         TCommand::Misuse,
         std::nullopt,
         "invalid argument '0' for '--scale': give a whole number from 1 to 8"},
        {{"--scale", "9"},
         TCommand::Misuse,
         std::nullopt,
         "invalid argument '9' for '--scale': give a whole number from 1 to 8"},
        {{"--scale=-2"},
         TCommand::Misuse,
         std::nullopt,
         "invalid argument '-2' for '--scale': give a whole number from 1 to 8"},
        {{"--scale=2x"},
         TCommand::Misuse,
         std::nullopt,
         "invalid argument '2x' for '--scale': give a whole number from 1 to 8"},
        {{"--scale=99999999999"},
         TCommand::Misuse,
         std::nullopt,
         "invalid argument '99999999999' for '--scale': give a whole number from 1 to 8"},
        {{"save.dat"}, TCommand::Misuse, std::nullopt, "extra operand 'save.dat'"},
        {{""}, TCommand::Misuse, std::nullopt, "extra operand ''"},
        {{"-"}, TCommand::Misuse, std::nullopt, "extra operand '-'"},
        {{"--", "--help"}, TCommand::Misuse, std::nullopt, "extra operand '--help'"},
        {{"--"}, TCommand::Play, std::nullopt, ""},
    };
    for (const TCase& test : cases) {
        std::string words;
        for (const std::string& word : test.Words) {
            words += " [" + word + "]";
        }
        const TCommandLine parsed = Parse(test.Words);
        EXPECT_EQ(parsed.Command, test.Command) << words;
        EXPECT_EQ(parsed.Scale, test.Scale) << words;
        EXPECT_EQ(parsed.Error, test.Error) << words;
    }
}

TEST(CommandLine, HelpNamesEveryOptionKeyAndWhereToReportBugs) {
    const std::string help = HelpText();
    EXPECT_EQ(help.substr(0, help.find('\n')), "Usage: platterun [OPTION]...");
    for (const char* part :
         {"\n  --scale=N ", "\n  --help ", "\n  --version ", "arrow keys", "Space",
          "F11, Alt+Enter", "Escape", "gamepad", "\nReport bugs to: https://"}) {
        EXPECT_NE(help.find(part), std::string::npos) << part;
    }
    std::size_t start = 0;
    while (start < help.size()) {
        const std::size_t end = help.find('\n', start);
        EXPECT_LT(end - start, 80U) << help.substr(start, end - start);
        start = end + 1;
    }
}

TEST(CommandLine, VersionAndMisuseTextsKeepTheGnuForm) {
    const std::string version = VersionText();
    EXPECT_EQ(version.substr(0, version.find('\n')), "platterun " + std::string(AppVersion));
    EXPECT_NE(version.find("\nCopyright (C) 2"), std::string::npos);
    EXPECT_NE(version.find("\nLicense MIT"), std::string::npos);
    EXPECT_EQ(MisuseText("unrecognized option '--bogus'"),
              "platterun: unrecognized option '--bogus'\n"
              "Try 'platterun --help' for more information.\n");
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
        // clang 14 cannot capture a structured binding: the lambda names the map itself.
        const auto get = [&variables = env](const char* name) -> const char* {
            const auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(HasDisplay(get), expected);
    }
}

} // namespace
} // namespace platterun
