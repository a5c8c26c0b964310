// Plays the games that are kept as stored replays and writes each, with what it comes to, into
// the folder given: make_replays DIR. scripts/update-replays runs it; the games are made by
// fixed seeds and simple players, so an unchanged game makes unchanged files.
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include "game/constants.hpp"
#include "replay/replay.hpp"

namespace platterun {
namespace {

// The window's two-second timer, in ticks of 20 ms.
constexpr std::uint64_t TimerTicks = 100;
// A player who looks ahead this many ticks, holding each of the nine moves in turn.
constexpr int LookAhead = 40;
constexpr std::uint64_t SeedsToTry = 1000;

// A game played tick by tick as it is recorded.
class TSession {
  public:
    explicit TSession(std::uint64_t seed) : Random(seed) { Replay.Seed = seed; }

    void Step(TInput input) {
        const TGameState before = Game.GameState;
        Advance(Game, input, Random);
        ScoredOnHit = before == gsPlaying && Game.GameState == gsGameOver && Game.Score > Score;
        Score = Game.Score;
        AddTick(Replay, std::move(input));
    }

    std::uint64_t Now() const { return Replay.TickCount; }
    // The window's timer, firing every two seconds from a phase of its own.
    bool TimerDue(std::uint64_t phase) const { return Now() % TimerTicks == phase; }

    TGame Game;
    TRandomGenerator Random;
    TReplay Replay;
    bool ScoredOnHit = false;

  private:
    std::int32_t Score = 0;
};

TInput Record(TKeys keys, std::vector<TInputEvent> events = {}) {
    return {std::move(events), keys};
}

// How many ticks the waiter lasts holding the same keys, up to the look-ahead.
int Lasts(TGame game, TRandomGenerator random, const TKeys& keys) {
    for (int tick = 0; tick < LookAhead; ++tick) {
        Tick(game, keys, random);
        if (game.GameState == gsGameOver) {
            return tick;
        }
    }
    return LookAhead;
}

// The move that lasts longest, and of those the one that ends nearest the middle.
TKeys Dodge(const TSession& session) {
    TKeys best{};
    int bestLasts = -1;
    std::int64_t bestDistance = 0;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const TKeys keys{false, (dx < 0), (dx > 0), (dy < 0), (dy > 0)};
            const int lasts = Lasts(session.Game, session.Random, keys);
            const std::int64_t x = session.Game.PlayerX + dx * PlayerStep * lasts - PlayerStart;
            const std::int64_t y = session.Game.PlayerY + dy * PlayerStep * lasts - PlayerStart;
            const std::int64_t distance = x * x + y * y;
            if (lasts > bestLasts || (lasts == bestLasts && distance < bestDistance)) {
                best = keys;
                bestLasts = lasts;
                bestDistance = distance;
            }
        }
    }
    return best;
}

using TPlayer = std::function<TKeys(const TSession&)>;

const TPlayer StandStill = [](const TSession&) { return TKeys{}; };
const TPlayer HoldSpace = [](const TSession&) { return TKeys{.Space = true}; };

// Plays until a plate hits, asking for a plate whenever the timer is due.
void PlayToHit(TSession& session, const TPlayer& player, std::uint64_t phase,
               std::uint64_t timerEvery = TimerTicks) {
    while (session.Game.GameState == gsPlaying) {
        TInput input = Record(player(session));
        if (session.Now() % timerEvery == phase % timerEvery) {
            input.Timer();
        }
        session.Step(std::move(input));
    }
}

void Idle(TSession& session, std::uint64_t ticks, TKeys keys = {}) {
    for (std::uint64_t i = 0; i < ticks; ++i) {
        session.Step(Record(keys));
    }
}

// Space down for one tick, released before the next.
void TapSpace(TSession& session) {
    session.Step(Record({.Space = true}));
    session.Step(Record({}, {ieSpaceUp}));
}

TSession ShortGame() {
    TSession session(1);
    Idle(session, 10);
    TapSpace(session);
    PlayToHit(session, StandStill, 37);
    Idle(session, 25);
    session.Step(Record({}, {ieSpaceUp}));
    Idle(session, 10);
    return session;
}

// The window's timer while the waiter dodges, then a plate every few ticks until hundreds fly.
TSession LongGame() {
    constexpr std::uint64_t CalmTicks = 4000;
    constexpr std::uint64_t CrowdEvery = 4;
    TSession session(2);
    TapSpace(session);
    while (session.Game.GameState == gsPlaying && session.Now() < CalmTicks) {
        TInput input = Record(Dodge(session));
        if (session.TimerDue(61)) {
            input.Timer();
        }
        session.Step(std::move(input));
    }
    PlayToHit(session, Dodge, 0, CrowdEvery);
    Idle(session, 10);
    return session;
}

// The first seed whose standing waiter is hit in a tick in which other plates also score.
TSession HitWhilePlatesScore() {
    for (std::uint64_t seed = 1; seed <= SeedsToTry; ++seed) {
        TSession session(seed);
        TapSpace(session);
        PlayToHit(session, StandStill, 5, TimerTicks / 4);
        if (session.ScoredOnHit) {
            Idle(session, 5);
            return session;
        }
    }
    throw std::runtime_error("no seed scores in the tick of the hit");
}

// Space stays down through a game and over its game-over screen; letting go goes to the title,
// and a release and a new press between two ticks start the next game at once.
TSession SpaceHeldOverGameOver() {
    constexpr TKeys Space{.Space = true};
    TSession session(4);
    session.Step(Record(Space));
    PlayToHit(session, HoldSpace, 50);
    Idle(session, 50, Space);
    session.Step(Record({}, {ieSpaceUp}));
    Idle(session, 5);
    session.Step(Record(Space));
    PlayToHit(session, HoldSpace, 20);
    Idle(session, 10, Space);
    session.Step(Record(Space, {ieSpaceUp}));
    Idle(session, 100, Space);
    return session;
}

// A timer event on the tick of a start is still the title screen's, which ignores it; the next
// one, on the first tick of play, adds a plate at once.
TSession TimerOnTheStartTick() {
    TSession session(5);
    Idle(session, 10);
    session.Step(Record({.Space = true}, {ieTimer}));
    session.Step(Record({}, {ieSpaceUp, ieTimer}));
    PlayToHit(session, StandStill, session.Now() % TimerTicks);
    return session;
}

struct TStored {
    const char* Name;
    const char* About;
    std::function<TSession()> Make;
};

bool Write(const std::string& dir, const TStored& stored) {
    const TSession session = stored.Make();
    TReplay replay = session.Replay;
    const TPlayback played = Play(replay);
    if (played.Game != session.Game) {
        std::cerr << "make_replays: " << stored.Name << " does not replay to the game played\n";
        return false;
    }
    replay.Expected = played.Summary;
    const std::string path = dir + "/" + stored.Name + ".replay";
    std::ofstream out(path);
    out << "# " << stored.About << '\n' << FormatReplay(replay);
    if (!out.flush()) {
        std::cerr << "make_replays: cannot write " << path << '\n';
        return false;
    }
    std::cout << path << ": " << replay.TickCount << " ticks, " << played.Game.Dishes.size()
              << " plates, score " << played.Summary.Score << '\n';
    return true;
}

} // namespace
} // namespace platterun

int main(int argc, char** argv) {
    using namespace platterun;
    if (argc != 2) {
        std::cerr << "usage: make_replays DIR\n";
        return 2;
    }
    const TStored games[] = {
        {"short_game", "A short game: the waiter stands still until the first hit.", ShortGame},
        {"long_game",
         "A long game: the waiter dodges, and the floor fills with hundreds of plates.", LongGame},
        {"hit_while_plates_score", "The waiter is hit in a tick in which other plates score.",
         HitWhilePlatesScore},
        {"space_held_over_game_over", "Space held through a game and over its game-over screen.",
         SpaceHeldOverGameOver},
        {"timer_on_the_start_tick", "A timer event on the tick that starts a game.",
         TimerOnTheStartTick},
    };
    bool ok = true;
    for (const TStored& stored : games) {
        ok = Write(argv[1], stored) && ok;
    }
    return ok ? 0 : 1;
}
