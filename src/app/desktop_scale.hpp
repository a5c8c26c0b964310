// The window's scale on this desktop: gathers GDK_SCALE, the X server's Xft.dpi and the usable
// area of the screen the window opens on, once SDL has started, for the choice of the scale.
#pragma once

#include <cstdint>
#include <optional>

namespace platterun {

std::int32_t DesktopWindowScale(std::optional<std::int32_t> option);

} // namespace platterun
