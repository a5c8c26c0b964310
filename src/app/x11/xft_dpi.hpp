// The desktop's text density as the X server's resources hold it (Xft.dpi), for the window's
// scale.
#pragma once

#include <optional>
#include <string_view>

namespace platterun {

// Read afresh on a connection of its own, which reads the resources as it opens; nothing off
// X11 or where the resources do not say.
std::optional<double> ServerXftDpi();

// The value of Xft.dpi in an X resource database as text (the RESOURCE_MANAGER property).
std::optional<double> XftDpiResource(std::string_view resources);

} // namespace platterun
