// What measurements do to a game beyond the rules, the same for the desktop's measurement build,
// the page's test module and the page's benchmark, so that their figures come from the same game:
// a floor crowded with plates from a game's first tick, and play that goes on through hits. Its
// own library, which the players' programs never link.
#pragma once

#include <cstdint>

#include "common/session.hpp"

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

} // namespace platterun
