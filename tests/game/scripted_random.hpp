// A random source that hands out a fixed list of draws and records each bound it was asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "game/random.hpp"

namespace platterun::testing {

class TScriptedRandom final : public TRandomSource {
  public:
    explicit TScriptedRandom(std::vector<std::int32_t> draws) : Draws(std::move(draws)) {}

    std::int32_t RandomBelow(std::int32_t n) override {
        if (Next >= Draws.size()) {
            throw std::logic_error("scripted random source ran out of draws");
        }
        Bounds.push_back(n);
        const std::int32_t draw = Draws[Next++];
        if (draw < 0 || draw >= n) {
            throw std::logic_error("scripted draw outside 0 ... n - 1");
        }
        return draw;
    }

    std::size_t Used() const { return Next; }
    std::vector<std::int32_t> Bounds;

  private:
    std::vector<std::int32_t> Draws;
    std::size_t Next = 0;
};

// Always the lowest draw: a plate from the top-left corner, slowest, kind 0.
class TZeroRandom final : public TRandomSource {
  public:
    std::int32_t RandomBelow(std::int32_t) override { return 0; }
};

} // namespace platterun::testing
