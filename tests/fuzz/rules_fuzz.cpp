// libFuzzer target: arbitrary bytes play the game (input records of key snapshots, timer requests
// and Space releases, and the random draws themselves), the rules' promises are checked after every
// step, and every reachable state is drawn both ways, which must agree and stay inside the rasters,
// with the composer's damage covering every pixel it changed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "damage_check.hpp"
#include "game/constants.hpp"
#include "game/input.hpp"
#include "render/art_set.hpp"
#include "render/frame_composer.hpp"

namespace platterun {
namespace {

constexpr int MaxSteps = 4000;

// Draws come from the input after the step bytes; once it runs dry every draw is 0.
class TByteRandom final : public TRandomSource {
  public:
    TByteRandom(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}
    std::int32_t RandomBelow(std::int32_t n) override {
        std::uint32_t value = 0;
        for (int i = 0; i < 2 && Next < Size; ++i) {
            value = (value << 8U) | Data[Next++];
        }
        return static_cast<std::int32_t>(value % static_cast<std::uint32_t>(n));
    }

  private:
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Next = 0;
};

void Check(bool promise) {
    if (!promise) {
        std::abort();
    }
}

} // namespace
} // namespace platterun

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platterun;
    static const auto art = std::make_unique<TArtSet>();
    if (size < 2) {
        return 0;
    }
    // The first byte says how much of the input is steps; the rest feeds the random draws.
    const std::size_t steps = std::min<std::size_t>(data[0] * size / 256 + 1, size - 1);
    TByteRandom random(data + 1 + steps, size - 1 - steps);

    TRaster full(FieldSize, FieldSize);
    TCanvas fullCanvas(full, art->Face);
    TRaster incremental(FieldSize, FieldSize);
    TCanvas incrementalCanvas(incremental, art->Face);
    TFrameComposer composer(art->Art, incrementalCanvas);
    TRaster shown(FieldSize, FieldSize);

    TGame game;
    for (std::size_t i = 0; i < steps && i < MaxSteps; ++i) {
        const std::uint8_t step = data[1 + i];
        const std::size_t plates = game.Dishes.size();
        const TGameState before = game.GameState;
        TInput input{{},
                     {(step & 1U) != 0, (step & 2U) != 0, (step & 4U) != 0, (step & 8U) != 0,
                      (step & 16U) != 0}};
        if ((step & 32U) != 0) {
            input.Timer();
        }
        if ((step & 64U) != 0) {
            input.KeyUp(VkSpace);
        }
        Advance(game, input, random);
        Check(game.PlayerX >= PlayerMin && game.PlayerX <= PlayerMax);
        Check(game.PlayerY >= PlayerMin && game.PlayerY <= PlayerMax);
        Check(before == gsTitle ? game.Dishes.size() <= 1 || game.Dishes.size() == plates
                                : game.Dishes.size() <= plates + 1);
        for (const TDish& dish : game.Dishes) {
            Check(dish.VX != 0 && dish.VY != 0 && dish.Kind >= 0 && dish.Kind < DishKinds);
        }
        if ((step & 128U) != 0) {
            shown = incremental;
            ComposeFrame(game, art->Art, fullCanvas);
            const auto damage = composer.Compose(game);
            Check(full == incremental);
            Check(testing::DamageFault(shown, incremental, damage).empty());
        }
    }
    return 0;
}
