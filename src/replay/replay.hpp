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

struct TReplay {
    std::uint64_t Seed = 0;
    // One record for every tick, those without input included.
    std::vector<TInput> Ticks;
    // What playing it must come to, when the text says.
    std::optional<TSummary> Expected;
};

// The end of a replay: the game, the generator and the caption the window would show.
struct TPlayback {
    TGame Game;
    TRandomGenerator Random{0};
    TCaption Caption = TCaption::Title();
    TSummary Summary;
};

// Plays the records from a fresh game whose generator has the replay's seed.
TPlayback Play(const TReplay& replay);

// A 64-bit FNV-1a hash of every field of the game, plate by plate.
std::uint64_t Digest(const TGame& game);

// The text form, one line each:
//   seed N                      first; the generator's seed
//   TICK KEYS [EVENT...]        a tick that has any input; KEYS is SLRUD with '.' for a key
//                               that is up, EVENTs are "timer" or "release" (of Space)
//   ticks N                     how many ticks were played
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
    // Why the text is not a replay, with the line number, when Replay is empty.
    std::string Error;
};

TParsedReplay ParseReplay(std::string_view text);

} // namespace platterun
