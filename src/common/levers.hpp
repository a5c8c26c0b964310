// What measurements do to a game beyond the rules, the same for the desktop's measurement build,
// the page's test module and the page's benchmark, so that their figures come from the same game:
// a floor crowded with plates from a game's first tick, and play that goes on through hits; and
// such a game on a clock of its own, for the benchmark and the tests that compare the shells. Its
// own library, which the players' programs never link.
#pragma once

#include <cstdint>

#include "common/session.hpp"
#include "render/coverage_table.hpp"

namespace platterun {

class TLevers final : public TSessionLevers {
  public:
    // Each game starts with this many plates (at least its own one); playOn undoes every hit.
    TLevers(std::int32_t plates, bool playOn) : Plates(plates), PlayOn(playOn) {}

    // A hit only ends the game; the timer goes on adding plates as in any game, so a measured
    // game is the rules' own game, minus its end.
    void Ticked(TGame& game, TRandomSource& random, bool started) override;

  private:
    std::int32_t Plates;
    bool PlayOn;
};

// A crowded game that plays on, on a clock that reads 20 ms more at every step, so that every
// step ticks; its frames are composed into a raster of its own, and it shows no text.
class TCrowdedGame {
  public:
    // Space is held at the first tick, which starts the game with this many plates.
    TCrowdedGame(std::int32_t plates, std::uint64_t seed);
    TCrowdedGame(const TCrowdedGame&) = delete;
    TCrowdedGame& operator=(const TCrowdedGame&) = delete;

    // The next tick and its frame, the waiter standing still.
    TStep Step();
    const TSession& Session() const { return Game; }

  private:
    TRaster Sheet;
    TRaster Background;
    TArt Art;
    TCoverageTable Texts;
    TRaster Frame;
    TCanvas Canvas;
    std::uint32_t Now;
    TLevers Levers;
    TSession Game;
};

} // namespace platterun
