// Whether the process can open more file descriptors: a display or a shared memory that cannot
// be had for want of one is told as that, naming the limit, not as a display that is not there.
#pragma once

#include <optional>
#include <string>

namespace platterun {

// Why `count` more descriptors cannot be opened now ("out of file descriptors: the game may
// have 6 open (ulimit -n)"), or nothing where they can.
std::optional<std::string> DescriptorShortage(int count);

} // namespace platterun
