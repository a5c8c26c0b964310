// The players' build: nothing watches the loop, and no variable is read.
#include "app/loop_watch.hpp"

namespace platterun {

std::unique_ptr<TLoopWatch> WatchLoop() {
    return nullptr;
}

std::optional<std::uint64_t> FixedSeed() {
    return std::nullopt;
}

} // namespace platterun
