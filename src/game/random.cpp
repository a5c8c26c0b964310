/*
 * Steps a 64-bit state and scrambles its old value into 32 bits, from which RandomBelow takes
 * unbiased draws. A rejected draw advances the state too, so one call may use several steps.
 */
#include "game/random.hpp"

namespace platterun {

namespace {
constexpr std::uint64_t PcgMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t PcgIncrement = 1442695040888963407ULL;
} // namespace

TRandomGenerator::TRandomGenerator(std::uint64_t seed) {
    Next();
    State += seed;
    Next();
}

std::uint32_t TRandomGenerator::Next() {
    const std::uint64_t old = State;
    State = old * PcgMultiplier + PcgIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<std::uint32_t>(old >> 59U);
    // Rotates right by rot; the mask turns a shift by 32, undefined when rot is 0, into 0.
    return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
}

std::int32_t TRandomGenerator::RandomBelow(std::int32_t n) {
    // Lemire's multiply-and-reject: unbiased without a division in the common case.
    const auto range = static_cast<std::uint32_t>(n);
    std::uint64_t product = std::uint64_t{Next()} * range;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        // This is 2^32 modulo range: for 5 it is 1, so just a low half of 0 is redrawn.
        const std::uint32_t threshold = (0U - range) % range;
        while (low < threshold) {
            product = std::uint64_t{Next()} * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::int32_t>(product >> 32U);
}

} // namespace platterun
