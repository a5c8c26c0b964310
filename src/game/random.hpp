// The random source the rules draw from, and the generator the game uses in play.
#pragma once

#include <cstdint>

namespace platterun {

class TRandomSource {
  public:
    virtual ~TRandomSource() = default;
    // A uniform integer in 0 ... n - 1; n is at least 1.
    virtual std::int32_t RandomBelow(std::int32_t n) = 0;
};

// PCG32 (XSH RR): small, fast and good enough for a game; equal seeds give equal draws.
class TRandomGenerator final : public TRandomSource {
  public:
    explicit TRandomGenerator(std::uint64_t seed);
    std::int32_t RandomBelow(std::int32_t n) override;

    bool operator==(const TRandomGenerator& other) const { return State == other.State; }

  private:
    std::uint32_t Next();

    std::uint64_t State = 0;
};

} // namespace platterun
