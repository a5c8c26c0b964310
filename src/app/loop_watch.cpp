// Test and measurement builds (-DPLATTERUN_RECORD=ON or -DPLATTERUN_MEASURE=ON): the game's
// record goes to the file PLATTERUN_RECORD names, and PLATTERUN_SEED fixes the seed.
#include "app/loop_watch.hpp"

#include <cstdlib>
#include <stdexcept>

#include "app/fixed_seed.hpp"
#include "app/input_log.hpp"

namespace platterun {

namespace {

class TRecordWatch : public TLoopWatch {
  public:
    explicit TRecordWatch(const char* path) : Log(path) {}

    void Seeded(std::uint64_t seed) override { Log.Seed(seed); }
    void Ticked(std::uint64_t tick, const TInput& input) override { Log.Write(tick, input); }
    void Closed(std::uint64_t ticks) override { Log.Finish(ticks); }

  private:
    TInputLog Log;
};

} // namespace

std::unique_ptr<TLoopWatch> WatchLoop() {
    const char* path = std::getenv(RecordVariable);
    if (path == nullptr) {
        return nullptr;
    }
    return std::make_unique<TRecordWatch>(path);
}

std::optional<std::uint64_t> FixedSeed() {
    TSeedSetting setting = ParseSeed(std::getenv(SeedVariable));
    if (!setting.Error.empty()) {
        throw std::runtime_error(setting.Error);
    }
    return setting.Seed;
}

} // namespace platterun
