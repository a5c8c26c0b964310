// The game's texts at their sizes as the desktop's text face draws them, made into source at
// build time (tools/web/draw_texts), for a page that has no font renderer.
#pragma once

#include <vector>

#include "render/text_source.hpp"

namespace platterun {

std::vector<TCoverage> DrawnTexts();

} // namespace platterun
