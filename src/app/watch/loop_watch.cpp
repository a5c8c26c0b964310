// Test and measurement builds (-DPLATTERUN_RECORD=ON or -DPLATTERUN_MEASURE=ON): the game's
// record goes to the file PLATTERUN_RECORD names, and PLATTERUN_SEED fixes the seed. Measurement
// builds also time the loop and may crowd the floor and play on through hits, as
// PLATTERUN_MEASURE_PLATES and PLATTERUN_MEASURE_PLAY_ON say.
#include "app/watch/loop_watch.hpp"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "app/watch/fixed_seed.hpp"
#include "app/watch/input_log.hpp"
#include "app/watch/loop_stats.hpp"
#include "common/levers.hpp"

namespace platterun {

namespace {

// Set by the build.
constexpr bool MeasureLoop = PLATTERUN_MEASURE_LOOP != 0;

class TBuildWatch final : public TLoopWatch {
  public:
    TBuildWatch() {
        TMeasureSettings measure;
        if constexpr (MeasureLoop) {
            measure = ReadMeasureSettings();
            if (measure.Timed) {
                Stats.emplace();
            }
        }
        const bool levers = measure.CrowdedStart > 1 || measure.PlayOn;
        if (const char* path = std::getenv(RecordVariable)) {
            // A crowded start and playing on are the measurement's doing, not the rules': no
            // replay could repeat them.
            if (levers) {
                throw std::runtime_error("a crowded start or playing on cannot be recorded");
            }
            Log.emplace(path);
        }
        if (levers) {
            Pulled.emplace(measure.CrowdedStart, measure.PlayOn);
        }
    }

    void Seeded(std::uint64_t seed) override {
        if (Log) {
            Log->Seed(seed);
        }
    }

    void Ticking() override {
        if (Stats) {
            Stats->Ticked(SDL_GetPerformanceCounter());
        }
    }

    void Ticked(std::uint64_t tick, const TInput& input, const TGame&) override {
        if (Log) {
            Log->Write(tick, input);
        }
    }

    // Each game is timed from its start, leaving out the title screen and what came before.
    void Started(const TGame&) override {
        if (Stats) {
            Stats->Restart();
        }
    }

    void Preparing() override {
        if (Stats) {
            PrepareStart = SDL_GetPerformanceCounter();
        }
    }

    void Composing() override {
        if (Stats) {
            ComposeStart = SDL_GetPerformanceCounter();
        }
    }

    void Composed(bool damaged) override {
        if (Stats) {
            ComposeEnd = SDL_GetPerformanceCounter();
            if (damaged) {
                Stats->Composed(ComposeStart, ComposeEnd);
            }
        }
    }

    // The wait before composing counts as part of the present it belongs to.
    void Presented(std::span<const SDL_Rect> sent) override {
        if (!Stats) {
            return;
        }
        Stats->Presented(ComposeEnd - (ComposeStart - PrepareStart), SDL_GetPerformanceCounter());
        std::int64_t pixels = 0;
        for (const SDL_Rect& r : sent) {
            pixels += std::int64_t{r.w} * r.h;
        }
        Stats->Sent(pixels, sent.size());
    }

    void Closed(std::uint64_t ticks) override {
        if (Log) {
            Log->Finish(ticks);
        }
    }

    TSessionLevers* Levers() override { return Pulled ? &*Pulled : nullptr; }

  private:
    std::optional<TInputLog> Log;
    std::optional<TLoopStats> Stats;
    std::optional<TLevers> Pulled;
    std::uint64_t PrepareStart = 0;
    std::uint64_t ComposeStart = 0;
    std::uint64_t ComposeEnd = 0;
};

} // namespace

std::unique_ptr<TLoopWatch> WatchLoop() {
    return std::make_unique<TBuildWatch>();
}

std::optional<std::uint64_t> FixedSeed() {
    TSeedSetting setting = ParseSeed(std::getenv(SeedVariable));
    if (!setting.Error.empty()) {
        throw std::runtime_error(setting.Error);
    }
    return setting.Seed;
}

} // namespace platterun
