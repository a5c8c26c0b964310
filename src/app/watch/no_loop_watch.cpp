// The players' build: nothing watches the loop, and no variable is read.
#include "app/watch/loop_watch.hpp"

namespace platterun {

std::unique_ptr<TLoopWatch> WatchLoop() {
    return std::make_unique<TLoopWatch>();
}

std::optional<std::uint64_t> FixedSeed() {
    return std::nullopt;
}

} // namespace platterun
