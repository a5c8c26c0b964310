// What the command line asks for: the game itself takes no options, only --help and --version.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace platterun {

enum class TCommand { Play, Help, Version, Misuse };

TCommand ParseCommandLine(std::span<const std::string_view> arguments);

std::string UsageText(std::string_view program);

} // namespace platterun
