// The window's pixels through the X server's shared memory (MIT-SHM), sent on a connection of
// the presenter's own: the server reads each frame straight from the buffer, and says when it
// has, so a present costs neither a copy through the socket nor a round trip. The memory is a
// file the server is handed, or a segment it has shown it shares: never one that the same
// number names in another IPC namespace.
#pragma once

#include <memory>

#include "app/present/screen_target.hpp"

namespace platterun {

// How the memory reaches the server: as a file descriptor where the server takes one (MIT-SHM
// 1.2), else as a System V segment that the server must prove it shares. A test can ask for the
// segment.
enum class TSegmentPassing { Best, SystemV };

// Nothing where it cannot work: another video driver, a remote or missing display, a server
// without MIT-SHM, a visual SDL has no format for, memory the server does not share.
std::unique_ptr<TScreenTarget> OpenShmTarget(SDL_Window* window,
                                             TSegmentPassing passing = TSegmentPassing::Best);

} // namespace platterun
