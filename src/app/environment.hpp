// What the game needs from its environment before SDL starts: a display, and its window class.
#pragma once

#include <functional>
#include <string_view>

namespace platterun {

using TGetEnv = std::function<const char*(const char*)>;

// Without a display SDL would quietly pick an invisible offscreen driver; a driver the user
// named on purpose is theirs to choose.
bool HasDisplay(const TGetEnv& getEnv);

// The window class (X11 WM_CLASS, Wayland app id) is the application id unless the user set one.
void SetWindowClassDefaults(std::string_view appId);

} // namespace platterun
