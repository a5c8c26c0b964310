// Test builds can play a known game: PLATTERUN_SEED fixes the seed that the time of day would
// otherwise give. Players' builds never read it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platterun {

// The variable that fixes the seed; read only in test and measurement builds.
inline constexpr const char* SeedVariable = "PLATTERUN_SEED";

struct TSeedSetting {
    // The seed asked for, when the variable holds one.
    std::optional<std::uint64_t> Seed;
    // Why the variable's value is no seed (empty when it is one, or unset).
    std::string Error;
};

// A decimal number from 0 to 2^64 - 1, nothing else: a typo must not quietly play another game.
TSeedSetting ParseSeed(const char* value);

} // namespace platterun
