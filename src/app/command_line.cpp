#include "app/command_line.hpp"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <string>

#include "app/build_info.hpp"

namespace platterun {

namespace {

// Above any character, so that no code can be taken for an unknown short option.
enum TOptionCode : int { ocHelp = 256, ocVersion, ocScale };

// The scales the window can show, for the help and for the complaint about a wrong one.
std::string ScaleRange() {
    return std::to_string(MinScale) + " to " + std::to_string(MaxScale);
}

// One row per option: getopt_long's table and the --help lines are both made from it.
struct TOption {
    const char* Name;
    const char* Argument; // nullptr when the option takes none
    TOptionCode Code;
    const char* Meaning;
    std::string (*Range)(); // the values the argument may take, if they are few
};

constexpr TOption Options[] = {
    {"scale", "N", ocScale, "show the game at N times its size in a window", ScaleRange},
    {"help", nullptr, ocHelp, "display this help and exit", nullptr},
    {"version", nullptr, ocVersion, "output version information and exit", nullptr},
};
constexpr std::size_t OptionCount = std::size(Options);

// The option column of --help is this wide, like the GNU tools' own.
constexpr std::size_t HelpColumn = 20;

// getopt_long's own flags: '-' hands over operands in order, whatever POSIXLY_CORRECT says, and
// ':' reports a missing argument apart from an unknown option. No short options.
constexpr char ShortOptions[] = "-:";
constexpr int OperandCode = 1;
constexpr int MissingArgumentCode = ':';
constexpr int UnknownOptionCode = '?';

const TOption* FindOption(int code) {
    for (const TOption& option : Options) {
        if (option.Code == code) {
            return &option;
        }
    }
    return nullptr;
}

std::optional<int> ReadScale(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < MinScale ||
        value > MaxScale) {
        return std::nullopt;
    }
    return value;
}

TCommandLine Misuse(std::string error) {
    return {TCommand::Misuse, std::nullopt, std::move(error)};
}

} // namespace

TCommandLine ParseCommandLine(std::span<char*> argv) {
    option longOptions[OptionCount + 1] = {};
    for (std::size_t i = 0; i < OptionCount; ++i) {
        longOptions[i] = {Options[i].Name, Options[i].Argument ? required_argument : no_argument,
                          nullptr, Options[i].Code};
    }
    // 0, not 1, makes glibc forget any earlier scan, so the parser can run more than once.
    optind = 0;
    opterr = 0;
    const int argc = static_cast<int>(argv.size());
    TCommandLine result;
    for (;;) {
        const int code = getopt_long(argc, argv.data(), ShortOptions, longOptions, nullptr);
        switch (code) {
        case -1:
            // Whatever follows "--" is an operand too, and the game takes none.
            if (optind < argc) {
                return Misuse("extra operand '" +
                              std::string(argv[static_cast<std::size_t>(optind)]) + "'");
            }
            return result;
        case ocHelp:
            return {TCommand::Help, std::nullopt, {}};
        case ocVersion:
            return {TCommand::Version, std::nullopt, {}};
        case ocScale:
            result.Scale = ReadScale(optarg);
            if (!result.Scale) {
                return Misuse("invalid argument '" + std::string(optarg) +
                              "' for '--scale': give a whole number from " + ScaleRange());
            }
            break;
        case OperandCode:
            return Misuse("extra operand '" + std::string(optarg) + "'");
        case MissingArgumentCode: {
            const TOption* option = FindOption(optopt);
            return Misuse("option '--" + std::string(option ? option->Name : "") +
                          "' requires an argument");
        }
        case UnknownOptionCode:
        default:
            // glibc leaves the option's code in optopt when it was given an argument it takes
            // none of, 0 for an unknown long option (the whole word is just behind optind), and
            // the character of an unknown short one.
            if (const TOption* option = FindOption(optopt)) {
                return Misuse("option '--" + std::string(option->Name) +
                              "' doesn't allow an argument");
            }
            if (optopt != 0) {
                return Misuse(std::string("invalid option -- '") + static_cast<char>(optopt) + "'");
            }
            return Misuse("unrecognized option '" +
                          std::string(argv[static_cast<std::size_t>(optind - 1)]) + "'");
        }
    }
}

std::string HelpText() {
    std::string text = "Usage: " + std::string(AppName) +
                       " [OPTION]...\n"
                       "Dodge the plates that fly across a restaurant floor: an arcade game.\n"
                       "\n";
    for (const TOption& option : Options) {
        std::string left = "  --" + std::string(option.Name);
        if (option.Argument) {
            left += '=';
            left += option.Argument;
        }
        left.resize(std::max(left.size() + 1, HelpColumn), ' ');
        text += left + option.Meaning;
        if (option.Range) {
            text += " (" + option.Range() + ")";
        }
        text += '\n';
    }
    text += "\n"
            "Keys:\n"
            "  arrow keys        move the waiter\n"
            "  Space             start a game; let go of it to leave the game-over screen\n"
            "  F11, Alt+Enter    switch between the window and the full screen\n"
            "  Escape            leave the full screen\n"
            "A gamepad plays too: the d-pad or the left stick moves; A and Start are Space.\n"
            "The score is in the window title.\n"
            "\n"
            "Report bugs to: " +
            std::string(AppBugTracker) + "\nHome page: <" + std::string(AppHomepage) + ">\n";
    return text;
}

std::string VersionText() {
    return std::string(AppName) + ' ' + std::string(AppVersion) + "\nCopyright (C) " +
           std::string(AppCopyright) +
           "\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string MisuseText(std::string_view error) {
    return std::string(AppName) + ": " + std::string(error) + "\nTry '" + std::string(AppName) +
           " --help' for more information.\n";
}

} // namespace platterun
