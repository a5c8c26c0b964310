// A recorded game and what it comes to: the seed and the input record of every tick, played
// back through the same step as live play, and a plain text form that a diff can show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/input.hpp"
#include "game/random.hpp"
#include "game/rules.hpp"
#include "game/state.hpp"

namespace platterun {

// What a replayed game came to, in a few numbers that a stored replay can expect.
struct TSummary {
    std::int32_t Score = 0;
    // The ticks, counted from 0, on which a plate hit the waiter.
    std::vector<std::uint64_t> Hits;
    std::uint64_t Digest = 0;

    bool operator==(const TSummary&) const = default;
};

// The ticks a replay may hold: a day of play at 50 ticks a second. Every tick number and count
// of one fits 32 bits, in the page's 32-bit module too, no tick + 1 can wrap, and playing one
// back ends in bounded time.
inline constexpr std::uint64_t MaxReplayTicks = 50ULL * 60 * 60 * 24;

// A tick that had input, and the input it had.
struct TTickInput {
    std::uint64_t Tick = 0;
    TInput Input;

    bool operator==(const TTickInput&) const = default;
};

struct TReplay {
    std::uint64_t Seed = 0;
    // The ticks that had input, in the order they were played; a tick without input has no
    // record, so a replay takes room for what happened, not for how long it lasted.
    std::vector<TTickInput> Inputs;
    // How many ticks were played, those without input included.
    std::uint64_t TickCount = 0;
    // What playing it must come to, when the text says.
    std::optional<TSummary> Expected;

    bool operator==(const TReplay&) const = default;
};

// Adds the next tick, with the input it had.
void AddTick(TReplay& replay, TInput input);

// The end of a replay: the game, the generator and the caption the window would show.
struct TPlayback {
    TGame Game;
    TRandomGenerator Random{0};
    TCaption Caption = TCaption::Title();
    TSummary Summary;
};

// Calls visit(tick, input) for every tick played, in order, with an empty input for a tick
// that had none; records past the tick count are not visited.
template <class Visit> void ForEachTick(const TReplay& replay, Visit&& visit) {
    const TInput none;
    auto next = replay.Inputs.begin();
    for (std::uint64_t tick = 0; tick < replay.TickCount; ++tick) {
        const bool recorded = next != replay.Inputs.end() && next->Tick == tick;
        visit(tick, recorded ? (next++)->Input : none);
    }
}

// Plays the ticks from a fresh game whose generator has the replay's seed; records past the
// tick count are not played.
TPlayback Play(const TReplay& replay);

// A 64-bit FNV-1a hash of every field of the game, plate by plate.
std::uint64_t Digest(const TGame& game);

// The text form, one line each:
//   seed N                      first; the generator's seed
//   TICK KEYS [EVENT...]        a tick that has any input; KEYS is SLRUD with '.' for a key
//                               that is up, EVENTs are "timer" or "release" (of Space)
//   ticks N                     how many ticks were played
// Tick numbers stay below MaxReplayTicks, and counts at most that.
//   score N / hits T... / digest HEX    what playing it comes to (stored replays only)
// Lines starting with '#' are comments.
void AppendSeed(std::string& out, std::uint64_t seed);
// Appends nothing for a tick without input.
void AppendTick(std::string& out, std::uint64_t tick, const TInput& input);
void AppendTickCount(std::string& out, std::uint64_t ticks);
void AppendSummary(std::string& out, const TSummary& summary);
std::string FormatReplay(const TReplay& replay);

struct TParsedReplay {
    std::optional<TReplay> Replay;
    // Why the text is not a replay, with the line number, when Replay is empty. A tick number
    // past the bound quotes its line.
    std::string Error;
};

TParsedReplay ParseReplay(std::string_view text);

} // namespace platterun
