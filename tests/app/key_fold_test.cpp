#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "app/x11/key_fold.hpp"

namespace platterun {
namespace {

constexpr auto P = TQueuedKind::qkPress;
constexpr auto R = TQueuedKind::qkRelease;
constexpr auto O = TQueuedKind::qkOther;

// What a run of events means to a window that, like SDL, takes a press of a key held as a
// repeat and drops a release of a key that is up: for each key, whether it ends held, whether
// it was let go and whether it went down anew.
struct TOutcome {
    bool Held = false;
    bool Released = false;
    bool Pressed = false;
    bool operator==(const TOutcome&) const = default;
};

std::map<std::uint8_t, TOutcome> Play(const std::vector<TQueuedEvent>& events,
                                      const std::vector<std::size_t>& order, bool heldBefore) {
    std::map<std::uint8_t, TOutcome> keys;
    for (const std::size_t i : order) {
        const TQueuedEvent& event = events[i];
        auto [at, added] = keys.try_emplace(event.Code, TOutcome{heldBefore});
        TOutcome& key = at->second;
        if (event.Kind == P && !key.Held) {
            key.Held = key.Pressed = true;
        } else if (event.Kind == R && key.Held) {
            key.Held = false;
            key.Released = true;
        }
    }
    return keys;
}

std::vector<std::size_t> All(std::size_t count) {
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) {
        order[i] = i;
    }
    return order;
}

// Every way a key can go down and up up to ten times, from either state: the kept events mean
// the same to the window, and never more than four are kept.
TEST(KeyFold, EveryRunOfOneKeyEndsTheSameWithAtMostFourEvents) {
    TKeyFold fold;
    std::vector<std::size_t> kept;
    for (std::size_t length = 1; length <= 10; ++length) {
        for (unsigned bits = 0; bits < (1U << length); ++bits) {
            std::vector<TQueuedEvent> events;
            for (std::size_t i = 0; i < length; ++i) {
                events.push_back({(bits >> i & 1U) != 0 ? P : R, 65});
            }
            fold.Fold(events, kept);
            EXPECT_LE(kept.size(), 4U);
            EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
            for (const bool heldBefore : {false, true}) {
                EXPECT_EQ(Play(events, kept, heldBefore), Play(events, All(length), heldBefore))
                    << "events " << bits << " of " << length << ", held before " << heldBefore;
            }
        }
    }
}

// Other events stay, in their places; the keys are folded only between them, so that a key
// released before the focus left is not taken for one released after.
TEST(KeyFold, OtherEventsStayAndSplitTheRuns) {
    const std::vector<TQueuedEvent> events = {
        {P, 50}, {R, 50}, {P, 50}, {R, 50}, {P, 50}, {R, 50}, {O, 0},  {P, 50},
        {R, 50}, {P, 50}, {R, 50}, {P, 50}, {O, 0},  {O, 0},  {R, 50},
    };
    TKeyFold fold;
    std::vector<std::size_t> kept;
    fold.Fold(events, kept);
    EXPECT_EQ(kept, (std::vector<std::size_t>{0, 1, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14}));
}

// A storm of many keys at once with now and then another event, in a fixed random order: each
// stretch between other events means the same to the window once folded, and the fold keeps a
// few events a key, however long the storm.
TEST(KeyFold, AStormOfKeysFoldsToAFewEventsAKey) {
    std::mt19937 random(20261231);
    std::vector<TQueuedEvent> events;
    std::uniform_int_distribution<int> code(8, 20);
    std::uniform_int_distribution<int> kind(0, 200);
    for (int i = 0; i < 100000; ++i) {
        const int k = kind(random);
        events.push_back(k == 0     ? TQueuedEvent{O, 0}
                         : k <= 100 ? TQueuedEvent{P, static_cast<std::uint8_t>(code(random))}
                                    : TQueuedEvent{R, static_cast<std::uint8_t>(code(random))});
    }
    TKeyFold fold;
    std::vector<std::size_t> kept;
    fold.Fold(events, kept);
    ASSERT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    std::size_t others = 0;
    std::size_t start = 0;
    std::size_t keptFrom = 0;
    for (std::size_t i = 0; i <= events.size(); ++i) {
        if (i < events.size() && events[i].Kind != O) {
            continue;
        }
        std::vector<std::size_t> stretch;
        std::vector<std::size_t> keptStretch;
        for (std::size_t j = start; j < i; ++j) {
            stretch.push_back(j);
        }
        while (keptFrom < kept.size() && kept[keptFrom] < i) {
            keptStretch.push_back(kept[keptFrom++]);
        }
        for (const bool heldBefore : {false, true}) {
            ASSERT_EQ(Play(events, keptStretch, heldBefore), Play(events, stretch, heldBefore))
                << "the stretch from " << start << " to " << i;
        }
        EXPECT_LE(keptStretch.size(), 4U * 13U);
        if (i < events.size()) {
            ASSERT_LT(keptFrom, kept.size());
            EXPECT_EQ(kept[keptFrom++], i);
            ++others;
        }
        start = i + 1;
    }
    EXPECT_EQ(keptFrom, kept.size());
    EXPECT_LT(kept.size(), others * (4U * 13U + 1U) + 4U * 13U);
    EXPECT_GT(others, 100U);
}

} // namespace
} // namespace platterun
