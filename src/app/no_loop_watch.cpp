// The players' build: nothing watches the loop, and no variable is read.
#include "app/loop_watch.hpp"

namespace platterun {

std::unique_ptr<TLoopWatch> WatchLoop() {
    return nullptr;
}

} // namespace platterun
