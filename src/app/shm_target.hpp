// The window's pixels through the X server's shared memory (MIT-SHM), sent on a connection of
// the presenter's own: the server reads each frame straight from the buffer, and says when it
// has, so a present costs neither a copy through the socket nor a round trip.
#pragma once

#include <memory>

#include "app/screen_target.hpp"

namespace platterun {

// Nothing where it cannot work: another video driver, a remote or missing display, a server
// without MIT-SHM, a visual SDL has no format for.
std::unique_ptr<TScreenTarget> OpenShmTarget(SDL_Window* window);

} // namespace platterun
