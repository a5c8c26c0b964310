#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "random_input.hpp"
#include "replay/replay.hpp"

namespace platterun {

void PrintTo(const TSummary& summary, std::ostream* os) {
    *os << "score " << summary.Score << ", hits";
    for (const std::uint64_t hit : summary.Hits) {
        *os << ' ' << hit;
    }
    *os << ", digest " << std::hex << summary.Digest << std::dec;
}

namespace {

std::vector<std::filesystem::path> StoredReplays() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(PLATTERUN_REPLAYS_DIR)) {
        if (entry.path().extension() == ".replay") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class StoredReplay : public ::testing::TestWithParam<std::filesystem::path> {};

// A game kept as a replay comes to exactly what it came to when it was stored. A change here
// means the rules changed: if that was meant, scripts/update-replays stores the new outcomes.
TEST_P(StoredReplay, ComesToItsStoredOutcome) {
    const auto parsed = ParseReplay(ReadText(GetParam()));
    ASSERT_TRUE(parsed.Replay) << parsed.Error;
    ASSERT_TRUE(parsed.Replay->Expected) << "no stored outcome";
    EXPECT_EQ(Play(*parsed.Replay).Summary, *parsed.Replay->Expected);
}

INSTANTIATE_TEST_SUITE_P(Games, StoredReplay, ::testing::ValuesIn(StoredReplays()),
                         [](const auto& test) { return test.param.stem().string(); });

TEST(StoredReplays, AreFound) {
    EXPECT_FALSE(StoredReplays().empty()) << PLATTERUN_REPLAYS_DIR;
}

// A game played live with random input, recorded the way the window records it.
struct TLiveGame {
    TReplay Replay;
    TGame Game;
    TRandomGenerator Random{0};
    TCaption Caption = TCaption::Title();
};

TLiveGame PlayLive(std::uint64_t seed, int ticks) {
    TLiveGame live{{seed, {}, 0, std::nullopt}, {}, TRandomGenerator(seed)};
    TRandomGenerator inputs(seed + 1);
    for (int tick = 0; tick < ticks; ++tick) {
        TInput input{testing::RandomEvents(inputs, 12), testing::RandomKeys(inputs, 6, 5)};
        if (const auto caption = Advance(live.Game, input, live.Random)) {
            live.Caption = *caption;
        }
        AddTick(live.Replay, std::move(input));
    }
    return live;
}

TEST(Replay, TextPlaysBackToTheLiveGame) {
    for (const std::uint64_t seed : {1ULL, 99ULL, 0xFFFFFFFFFFFFFFFFULL}) {
        const TLiveGame live = PlayLive(seed, 20000);
        const auto parsed = ParseReplay(FormatReplay(live.Replay));
        ASSERT_TRUE(parsed.Replay) << parsed.Error;
        EXPECT_EQ(*parsed.Replay, live.Replay);
        const TPlayback played = Play(*parsed.Replay);
        EXPECT_EQ(played.Game, live.Game);
        EXPECT_EQ(played.Random, live.Random);
        EXPECT_EQ(played.Caption, live.Caption);
    }
}

TEST(Replay, TextHasOneLinePerTickWithInput) {
    const TReplay replay{7,
                         {{1, {{}, {.Space = true}}},
                          {4, {{ieTimer, ieSpaceUp, ieTimer}, {false, true, false, false, true}}}},
                         6,
                         TSummary{12, {3, 40}, 0xabcdef}};
    const std::string text = "seed 7\n"
                             "1 S....\n"
                             "4 .L..D timer release timer\n"
                             "ticks 6\n"
                             "score 12\n"
                             "hits 3 40\n"
                             "digest abcdef\n";
    EXPECT_EQ(FormatReplay(replay), text);
    const auto parsed = ParseReplay("# a comment\n\n" + text);
    ASSERT_TRUE(parsed.Replay) << parsed.Error;
    EXPECT_EQ(*parsed.Replay, replay);
}

TEST(Replay, WithoutATickCountEndsAtTheLastInput) {
    const auto parsed = ParseReplay("seed 3\n0 S....\n9 ..R..\n");
    ASSERT_TRUE(parsed.Replay) << parsed.Error;
    EXPECT_EQ(parsed.Replay->TickCount, 10U);
    EXPECT_FALSE(parsed.Replay->Expected);
}

TEST(Replay, FaultsAreNamedWithTheirLine) {
    struct Case {
        const char* Text;
        const char* Error;
    };
    const Case cases[] = {
        {"", "no seed line"},
        {"# only a comment\n", "no seed line"},
        {"0 S....\n", "line 1: the seed must come first"},
        {"seed x\n", "line 1: seed needs one number"},
        {"seed 1\nseed 2\n", "line 2: a second seed"},
        {"seed 1\n0 S...\n", "line 2: expected: TICK KEYS [timer|release...]"},
        {"seed 1\n0 SLRDU\n", "line 2: expected: TICK KEYS [timer|release...]"},
        {"seed 1\n-1 .....\n", "line 2: expected: TICK KEYS [timer|release...]"},
        {"seed 1\n0 ..... press\n", "line 2: unknown event press"},
        {"seed 1\n5 S....\n5 .....\n", "line 3: ticks must grow from line to line"},
        {"seed 1\n5 S....\nticks 5\n", "line 3: ticks needs a count past the last tick"},
        {"seed 1\nticks 5\n6 S....\n", "line 3: input after the tick count"},
        {"seed 1\nticks 5\nticks 6\n", "line 3: a second tick count"},
        {"seed 1\nscore 1\n", "a stored outcome needs both score and digest"},
        {"seed 1\nhits x\n", "line 2: hits are tick numbers"},
        {"seed 1\ndigest xyz\n", "line 2: not a number"},
        {"seed 1\nscore\n", "line 2: score and digest need one number"},
        // Ticks a replay cannot hold: each quoted, never a list of that many records.
        {"seed 1\n18446744073709551615 S....\n",
         "line 2: \"18446744073709551615 S....\": a replay holds at most 4320000 ticks (a day of "
         "play)"},
        {"seed 1\n99999999999999999999 S....\n",
         "line 2: \"99999999999999999999 S....\": a replay holds at most 4320000 ticks (a day of "
         "play)"},
        {"seed 1\n3000000000 S....\n",
         "line 2: \"3000000000 S....\": a replay holds at most 4320000 ticks (a day of play)"},
        {"seed 1\n0 S....\n4320000 .....\n",
         "line 3: \"4320000 .....\": a replay holds at most 4320000 ticks (a day of play)"},
        {"seed 1\n0 S....\nticks 4000000000\n",
         "line 3: \"ticks 4000000000\": a replay holds at most 4320000 ticks (a day of play)"},
        {"seed 1\nticks 4320001\n",
         "line 2: \"ticks 4320001\": a replay holds at most 4320000 ticks (a day of play)"},
        {"seed 1\nticks 18446744073709551616\n",
         "line 2: \"ticks 18446744073709551616\": a replay holds at most 4320000 ticks (a day of "
         "play)"},
        {"seed 1\nhits 12 4320000\n",
         "line 2: \"hits 12 4320000\": a replay holds at most 4320000 ticks (a day of play)"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseReplay(c.Text);
        EXPECT_FALSE(parsed.Replay) << c.Text;
        EXPECT_EQ(parsed.Error, c.Error) << c.Text;
    }
}

// The longest replay there can be takes a record for each line with input, not for each tick.
TEST(Replay, HoldsADayOfPlayInTheRecordsItShows) {
    struct Case {
        const char* Text;
        std::uint64_t Ticks;
        std::vector<std::uint64_t> Recorded;
    };
    const Case cases[] = {
        {"seed 1\n4319999 S....\n", 4320000, {4319999}},
        {"seed 1\n0 ..R..\n4319999 .....\n", 4320000, {0}},
        {"seed 1\n7 S....\nticks 4320000\n", 4320000, {7}},
        {"seed 1\nticks 4320000\nhits 4319999\nscore 0\ndigest 0\n", 4320000, {}},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseReplay(c.Text);
        ASSERT_TRUE(parsed.Replay) << c.Text << parsed.Error;
        EXPECT_EQ(parsed.Replay->TickCount, c.Ticks) << c.Text;
        std::vector<std::uint64_t> recorded;
        for (const TTickInput& record : parsed.Replay->Inputs) {
            recorded.push_back(record.Tick);
        }
        EXPECT_EQ(recorded, c.Recorded) << c.Text;
        EXPECT_LE(parsed.Replay->Inputs.capacity(), c.Recorded.size()) << c.Text;
    }
}

TEST(Replay, CountsTheTicksOfEveryHit) {
    // Two games with the same seed and no movement end on the same tick of their own.
    TReplay replay{11, {}, 0, std::nullopt};
    AddTick(replay, {{}, {.Space = true}});
    TPlayback once = Play(replay);
    while (once.Game.GameState == gsPlaying) {
        AddTick(replay, {});
        once = Play(replay);
    }
    ASSERT_EQ(once.Summary.Hits, std::vector<std::uint64_t>{replay.TickCount - 1});
    EXPECT_EQ(once.Caption, TCaption::Playing(once.Game.Score));
}

TEST(Digest, SeesEveryFieldOfTheGame) {
    TGame game;
    game.GameState = gsPlaying;
    game.Dishes = {{1, 2, 3, 4, 1}, {5, 6, 7, 8, 2}};
    const std::vector<void (*)(TGame&)> changes = {
        [](TGame& g) { g.GameState = gsGameOver; },
        [](TGame& g) { g.PlayerX = 1; },
        [](TGame& g) { g.PlayerY = 1; },
        [](TGame& g) { g.Score = 1; },
        [](TGame& g) { g.AddDishRequested = 1; },
        [](TGame& g) { g.Dishes.pop_back(); },
        [](TGame& g) { g.Dishes.push_back({}); },
        [](TGame& g) { std::swap(g.Dishes[0], g.Dishes[1]); },
        [](TGame& g) { g.Dishes[1].X = -1; },
        [](TGame& g) { g.Dishes[1].Y = -1; },
        [](TGame& g) { g.Dishes[1].VX = -1; },
        [](TGame& g) { g.Dishes[1].VY = -1; },
        [](TGame& g) { g.Dishes[1].Kind = 3; },
    };
    std::vector<std::uint64_t> digests{Digest(game)};
    for (const auto change : changes) {
        TGame changed = game;
        change(changed);
        digests.push_back(Digest(changed));
    }
    std::sort(digests.begin(), digests.end());
    EXPECT_EQ(std::adjacent_find(digests.begin(), digests.end()), digests.end());
    EXPECT_EQ(Digest(game), Digest(TGame(game)));
}

} // namespace
} // namespace platterun
