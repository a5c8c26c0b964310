#include <gtest/gtest.h>

#include "app/watch/fixed_seed.hpp"

namespace platterun {
namespace {

TEST(FixedSeed, OnlyAWholeDecimalNumberIsASeed) {
    struct TCase {
        const char* Value;
        std::optional<std::uint64_t> Seed;
    };
    const TCase cases[] = {
        {"0", 0},
        {"42", 42},
        {"18446744073709551615", 18446744073709551615ULL},
        {"18446744073709551616", std::nullopt},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {" 7", std::nullopt},
        {"7 ", std::nullopt},
        {"0x10", std::nullopt},
        {"12abc", std::nullopt},
    };
    for (const TCase& c : cases) {
        const TSeedSetting setting = ParseSeed(c.Value);
        EXPECT_EQ(setting.Seed, c.Seed) << '"' << c.Value << '"';
        EXPECT_EQ(setting.Error.empty(), c.Seed.has_value()) << '"' << c.Value << '"';
    }
}

TEST(FixedSeed, UnsetLeavesTheSeedToTheClock) {
    const TSeedSetting setting = ParseSeed(nullptr);
    EXPECT_FALSE(setting.Seed);
    EXPECT_TRUE(setting.Error.empty());
}

TEST(FixedSeed, TheErrorNamesTheVariableAndItsValue) {
    EXPECT_EQ(ParseSeed("abc").Error,
              "PLATTERUN_SEED=\"abc\" is not a seed (a number from 0 to 18446744073709551615)");
}

} // namespace
} // namespace platterun
