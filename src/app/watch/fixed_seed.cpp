/*
 * Turns the seed variable's text into a number or an error message, keeping unset apart from
 * malformed.
 */
#include "app/watch/fixed_seed.hpp"

#include <charconv>
#include <cstring>

namespace platterun {

TSeedSetting ParseSeed(const char* value) {
    if (value == nullptr) {
        return {};
    }
    const char* end = value + std::strlen(value);
    std::uint64_t seed = 0;
    const auto [stop, error] = std::from_chars(value, end, seed);
    // Parsing stops at the first non-digit, so "12x" yields 12 with text left over and is refused.
    if (value == end || error != std::errc{} || stop != end) {
        return {std::nullopt, std::string(SeedVariable) + "=\"" + value +
                                  "\" is not a seed (a number from 0 to 18446744073709551615)"};
    }
    return {seed, {}};
}

} // namespace platterun
