#include "replay/replay.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace platterun {

namespace {

constexpr std::uint64_t FnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t FnvPrime = 1099511628211ULL;
constexpr unsigned ByteBits = 8;
constexpr unsigned ByteMask = 0xFF;
constexpr int HexBase = 16;

// The five keys in the order of the KEYS column, with the letter that shows a key held.
constexpr std::array<std::pair<bool TKeys::*, char>, 5> KeyLetters{{{&TKeys::Space, 'S'},
                                                                    {&TKeys::Left, 'L'},
                                                                    {&TKeys::Right, 'R'},
                                                                    {&TKeys::Up, 'U'},
                                                                    {&TKeys::Down, 'D'}}};
constexpr char KeyUp = '.';
constexpr std::string_view TimerWord = "timer";
constexpr std::string_view ReleaseWord = "release";
constexpr std::string_view SeedWord = "seed";
constexpr std::string_view TicksWord = "ticks";
constexpr std::string_view ScoreWord = "score";
constexpr std::string_view HitsWord = "hits";
constexpr std::string_view DigestWord = "digest";

class THash {
  public:
    void Add(std::uint64_t value, unsigned bytes) {
        for (unsigned i = 0; i < bytes; ++i) {
            State = (State ^ ((value >> (i * ByteBits)) & ByteMask)) * FnvPrime;
        }
    }
    void Add(std::int32_t value) { Add(static_cast<std::uint32_t>(value), sizeof(value)); }
    std::uint64_t Value() const { return State; }

  private:
    std::uint64_t State = FnvOffset;
};

template <typename T> void AppendNumber(std::string& out, T value, int base = 10) {
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value, base);
    out.append(digits.data(), result.ptr);
}

// The words of one line, split at spaces.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (end > at) {
            words.push_back(line.substr(at, end - at));
        }
        at = end + 1;
    }
    return words;
}

template <typename T> std::optional<T> Number(std::string_view word, int base = 10) {
    T value{};
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value, base);
    if (result.ec != std::errc{} || result.ptr != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<TKeys> ParseKeys(std::string_view word) {
    if (word.size() != KeyLetters.size()) {
        return std::nullopt;
    }
    TKeys keys;
    for (std::size_t i = 0; i < KeyLetters.size(); ++i) {
        const auto [key, letter] = KeyLetters[i];
        if (word[i] != letter && word[i] != KeyUp) {
            return std::nullopt;
        }
        keys.*key = word[i] == letter;
    }
    return keys;
}

// A run of decimal digits: a number, though perhaps one too large for any type.
bool IsDigits(std::string_view word) {
    return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

// Reads the text line by line into a replay; the first fault ends it.
class TParser {
  public:
    TParsedReplay Run(std::string_view text) {
        std::size_t at = 0;
        while (at < text.size() && Error.empty()) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            ++Line;
            Text = text.substr(at, end - at);
            Read(Words(Text));
            at = end + 1;
        }
        if (Error.empty() && !Seed) {
            Error = "no seed line";
        }
        if (!Error.empty()) {
            return {std::nullopt, Error};
        }
        Replay.Seed = *Seed;
        Replay.TickCount = TickCount ? *TickCount : LastTick ? *LastTick + 1 : 0;
        if (Summary.Seen) {
            if (!Summary.Score || !Summary.Digest) {
                return {std::nullopt, "a stored outcome needs both score and digest"};
            }
            Replay.Expected = TSummary{*Summary.Score, Summary.Hits, *Summary.Digest};
        }
        return {std::move(Replay), {}};
    }

  private:
    void Fail(std::string_view why) {
        Error = "line " + std::to_string(Line) + ": " + std::string(why);
    }

    // A tick number or count that is digits and yet no tick a replay can hold, however many
    // digits it has: the line itself says which.
    bool PastTheBound(std::string_view word, std::uint64_t bound) {
        const auto value = Number<std::uint64_t>(word);
        if (!IsDigits(word) || (value && *value <= bound)) {
            return false;
        }
        Fail('"' + std::string(Text) + "\": a replay holds at most " +
             std::to_string(MaxReplayTicks) + " ticks (a day of play)");
        return true;
    }

    void Read(const std::vector<std::string_view>& words) {
        if (words.empty() || words[0].starts_with('#')) {
            return;
        }
        const std::string_view head = words[0];
        if (head == SeedWord) {
            ReadSeed(words);
        } else if (!Seed) {
            Fail("the seed must come first");
        } else if (head == TicksWord) {
            ReadTickCount(words);
        } else if (head == ScoreWord || head == HitsWord || head == DigestWord) {
            ReadSummary(words);
        } else if (TickCount) {
            Fail("input after the tick count");
        } else {
            ReadTick(words);
        }
    }

    void ReadSeed(const std::vector<std::string_view>& words) {
        const auto seed = words.size() == 2 ? Number<std::uint64_t>(words[1]) : std::nullopt;
        if (Seed || !seed) {
            Fail(Seed ? "a second seed" : "seed needs one number");
            return;
        }
        Seed = seed;
    }

    void ReadTickCount(const std::vector<std::string_view>& words) {
        if (words.size() == 2 && !TickCount && PastTheBound(words[1], MaxReplayTicks)) {
            return;
        }
        const auto count = words.size() == 2 ? Number<std::uint64_t>(words[1]) : std::nullopt;
        if (TickCount || !count || (LastTick && *count <= *LastTick)) {
            Fail(TickCount ? "a second tick count" : "ticks needs a count past the last tick");
            return;
        }
        TickCount = count;
    }

    void ReadSummary(const std::vector<std::string_view>& words) {
        Summary.Seen = true;
        if (words[0] == HitsWord) {
            for (std::size_t i = 1; i < words.size(); ++i) {
                if (PastTheBound(words[i], MaxReplayTicks - 1)) {
                    return;
                }
                const auto hit = Number<std::uint64_t>(words[i]);
                if (!hit) {
                    Fail("hits are tick numbers");
                    return;
                }
                Summary.Hits.push_back(*hit);
            }
            return;
        }
        if (words.size() != 2) {
            Fail("score and digest need one number");
        } else if (words[0] == ScoreWord) {
            Summary.Score = Number<std::int32_t>(words[1]);
        } else {
            Summary.Digest = Number<std::uint64_t>(words[1], HexBase);
        }
        if (Error.empty() &&
            !(words[0] == ScoreWord ? Summary.Score.has_value() : Summary.Digest.has_value())) {
            Fail("not a number");
        }
    }

    void ReadTick(const std::vector<std::string_view>& words) {
        if (PastTheBound(words[0], MaxReplayTicks - 1)) {
            return;
        }
        const auto tick = Number<std::uint64_t>(words[0]);
        const auto keys = words.size() >= 2 ? ParseKeys(words[1]) : std::nullopt;
        if (!tick || !keys) {
            Fail("expected: TICK KEYS [timer|release...]");
            return;
        }
        if (LastTick && *tick <= *LastTick) {
            Fail("ticks must grow from line to line");
            return;
        }
        LastTick = tick;
        TInput input{{}, *keys};
        for (std::size_t i = 2; i < words.size(); ++i) {
            if (words[i] == TimerWord) {
                input.Events.push_back(ieTimer);
            } else if (words[i] == ReleaseWord) {
                input.Events.push_back(ieSpaceUp);
            } else {
                Fail("unknown event " + std::string(words[i]));
                return;
            }
        }
        // A line that says nothing happened is a tick without input, which has no record.
        if (!input.Empty()) {
            Replay.Inputs.push_back({*tick, std::move(input)});
        }
    }

    struct TPartialSummary {
        bool Seen = false;
        std::optional<std::int32_t> Score;
        std::vector<std::uint64_t> Hits;
        std::optional<std::uint64_t> Digest;
    };

    TReplay Replay;
    std::optional<std::uint64_t> Seed;
    std::optional<std::uint64_t> LastTick;
    std::optional<std::uint64_t> TickCount;
    TPartialSummary Summary;
    std::size_t Line = 0;
    std::string_view Text;
    std::string Error;
};

} // namespace

void AddTick(TReplay& replay, TInput input) {
    if (!input.Empty()) {
        replay.Inputs.push_back({replay.TickCount, std::move(input)});
    }
    ++replay.TickCount;
}

TPlayback Play(const TReplay& replay) {
    TPlayback playback;
    playback.Random = TRandomGenerator(replay.Seed);
    ForEachTick(replay, [&](std::uint64_t tick, const TInput& input) {
        const TGameState before = playback.Game.GameState;
        if (const auto caption = Advance(playback.Game, input, playback.Random)) {
            playback.Caption = *caption;
        }
        if (before == gsPlaying && playback.Game.GameState == gsGameOver) {
            playback.Summary.Hits.push_back(tick);
        }
    });
    playback.Summary.Score = playback.Game.Score;
    playback.Summary.Digest = Digest(playback.Game);
    return playback;
}

std::uint64_t Digest(const TGame& game) {
    THash hash;
    hash.Add(game.GameState, sizeof(game.GameState));
    hash.Add(game.PlayerX);
    hash.Add(game.PlayerY);
    hash.Add(game.Score);
    hash.Add(game.AddDishRequested, sizeof(game.AddDishRequested));
    hash.Add(game.Dishes.size(), sizeof(std::uint64_t));
    for (const TDish& dish : game.Dishes) {
        for (const std::int32_t field : {dish.X, dish.Y, dish.VX, dish.VY, dish.Kind}) {
            hash.Add(field);
        }
    }
    return hash.Value();
}

void AppendSeed(std::string& out, std::uint64_t seed) {
    out.append(SeedWord).push_back(' ');
    AppendNumber(out, seed);
    out.push_back('\n');
}

void AppendTick(std::string& out, std::uint64_t tick, const TInput& input) {
    if (input.Empty()) {
        return;
    }
    AppendNumber(out, tick);
    out.push_back(' ');
    for (const auto& [key, letter] : KeyLetters) {
        out.push_back(input.Keys.*key ? letter : KeyUp);
    }
    for (const TInputEvent event : input.Events) {
        out.push_back(' ');
        out.append(event == ieTimer ? TimerWord : ReleaseWord);
    }
    out.push_back('\n');
}

void AppendTickCount(std::string& out, std::uint64_t ticks) {
    out.append(TicksWord).push_back(' ');
    AppendNumber(out, ticks);
    out.push_back('\n');
}

void AppendSummary(std::string& out, const TSummary& summary) {
    out.append(ScoreWord).push_back(' ');
    AppendNumber(out, summary.Score);
    out.push_back('\n');
    out.append(HitsWord);
    for (const std::uint64_t hit : summary.Hits) {
        out.push_back(' ');
        AppendNumber(out, hit);
    }
    out.push_back('\n');
    out.append(DigestWord).push_back(' ');
    AppendNumber(out, summary.Digest, HexBase);
    out.push_back('\n');
}

std::string FormatReplay(const TReplay& replay) {
    std::string out;
    AppendSeed(out, replay.Seed);
    for (const TTickInput& record : replay.Inputs) {
        AppendTick(out, record.Tick, record.Input);
    }
    AppendTickCount(out, replay.TickCount);
    if (replay.Expected) {
        AppendSummary(out, *replay.Expected);
    }
    return out;
}

TParsedReplay ParseReplay(std::string_view text) {
    return TParser().Run(text);
}

} // namespace platterun
