// libFuzzer target: the replay reader and writer. Arbitrary text is read as a replay: the reader
// refuses what is none with a reason, and what it accepts stays within the ticks a replay holds,
// one record for each line with input, in order. Arbitrary bytes also make a replay as a game
// records one. Either way, what the writer writes reads back as the same replay, and writes
// again as the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "replay/replay.hpp"

namespace platterun {
namespace {

// How far one byte of the input may move the tick on, so that a short input reaches the bound.
constexpr std::uint64_t GapUnit = 17011;
constexpr std::uint8_t TimerBit = 1U << 5U;
constexpr std::uint8_t ReleaseBit = 1U << 6U;
constexpr std::uint8_t GapBit = 1U << 7U;

void Check(bool promise) {
    if (!promise) {
        std::abort();
    }
}

bool WellFormed(const TReplay& replay) {
    if (replay.TickCount > MaxReplayTicks) {
        return false;
    }
    for (std::size_t i = 0; i < replay.Inputs.size(); ++i) {
        const TTickInput& record = replay.Inputs[i];
        if (record.Input.Empty() || record.Tick >= replay.TickCount ||
            (i > 0 && record.Tick <= replay.Inputs[i - 1].Tick)) {
            return false;
        }
    }
    if (replay.Expected) {
        for (const std::uint64_t hit : replay.Expected->Hits) {
            if (hit >= MaxReplayTicks) {
                return false;
            }
        }
    }
    return true;
}

// The writer's text reads back as the replay it was written from, and writes as itself.
void CheckRoundTrip(const TReplay& replay) {
    const std::string written = FormatReplay(replay);
    const TParsedReplay again = ParseReplay(written);
    Check(again.Replay.has_value() && *again.Replay == replay);
    Check(FormatReplay(*again.Replay) == written);
}

// A replay as the game records it, a byte a tick: the low bits are the keys held, then a timer
// event and a Space release; the top bit, with the next byte, skips ticks without input instead.
TReplay Recorded(const std::uint8_t* data, std::size_t size) {
    TReplay replay;
    for (std::size_t i = 0; i < size && i < sizeof(replay.Seed); ++i) {
        replay.Seed = (replay.Seed << 8U) | data[i];
    }
    for (std::size_t i = sizeof(replay.Seed); i < size; ++i) {
        const std::uint8_t byte = data[i];
        if ((byte & GapBit) != 0 && i + 1 < size) {
            const std::uint64_t gap =
                static_cast<std::uint64_t>(byte & ~GapBit) * GapUnit + data[++i];
            if (replay.TickCount + gap >= MaxReplayTicks) {
                break;
            }
            replay.TickCount += gap;
            continue;
        }
        if (replay.TickCount + 1 >= MaxReplayTicks) {
            break;
        }
        TInput input;
        const auto held = [byte](unsigned bit) { return ((byte >> bit) & 1U) != 0; };
        input.Keys = {held(0), held(1), held(2), held(3), held(4)};
        if ((byte & TimerBit) != 0) {
            input.Events.push_back(ieTimer);
        }
        if ((byte & ReleaseBit) != 0) {
            input.Events.push_back(ieSpaceUp);
        }
        AddTick(replay, std::move(input));
    }
    if (size % 2 == 1) {
        replay.Expected = TSummary{static_cast<std::int32_t>(replay.Seed),
                                   {replay.TickCount / 2},
                                   replay.Seed ^ replay.TickCount};
    }
    return replay;
}

} // namespace
} // namespace platterun

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platterun;
    const TParsedReplay parsed =
        ParseReplay(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed.Replay) {
        Check(parsed.Error.empty() && WellFormed(*parsed.Replay));
        CheckRoundTrip(*parsed.Replay);
    } else {
        Check(!parsed.Error.empty());
    }
    const TReplay recorded = Recorded(data, size);
    Check(WellFormed(recorded));
    CheckRoundTrip(recorded);
    return 0;
}
