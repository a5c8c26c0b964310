// Test and measurement builds write the game's seed and the input of every tick to a file, so
// that a game played in the real window can be replayed exactly; players' builds write nothing.
// Every line is on disk as soon as its tick is played.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "game/input.hpp"

namespace platterun {

// The variable that names the file; read only by test and measurement builds.
inline constexpr const char* RecordVariable = "PLATTERUN_RECORD";

class TInputLog {
  public:
    // Opens the file, or throws with the reason.
    explicit TInputLog(std::string path);

    void Seed(std::uint64_t seed);
    // Writes a line only for a tick that has any input.
    void Write(std::uint64_t tick, const TInput& input);
    // Writes how many ticks were played and closes the file; throws if anything went unwritten.
    void Finish(std::uint64_t ticks);

  private:
    void Put();

    std::string Path;
    std::ofstream File;
    // Reused for every line, so that recording a tick does not allocate.
    std::string Line;
};

} // namespace platterun
