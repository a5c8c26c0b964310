// The one game of the page, for the functions the page's script calls.
#pragma once

#include "web/page_game.hpp"

namespace platterun {

// The game started by pr_start; only valid after it.
TPageGame& ThePage();

} // namespace platterun
