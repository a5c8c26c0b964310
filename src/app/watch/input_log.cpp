#include "app/watch/input_log.hpp"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "replay/replay.hpp"

namespace platterun {

namespace {

constexpr std::size_t LongestLine = 256;

std::runtime_error LogError(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

} // namespace

TInputLog::TInputLog(std::string path) : Path(std::move(path)), File(Path) {
    if (!File) {
        throw LogError("cannot write the input record", Path);
    }
    Line.reserve(LongestLine);
}

void TInputLog::Seed(std::uint64_t seed) {
    Line.clear();
    AppendSeed(Line, seed);
    Put();
}

void TInputLog::Write(std::uint64_t tick, const TInput& input) {
    Line.clear();
    AppendTick(Line, tick, input);
    Put();
}

void TInputLog::Finish(std::uint64_t ticks) {
    Line.clear();
    AppendTickCount(Line, ticks);
    Put();
    File.close();
    if (!File) {
        throw std::runtime_error("could not write the whole input record to " + Path);
    }
}

// Each line goes out whole and at once: a test follows the game through its record, tick by
// tick, while the game runs.
void TInputLog::Put() {
    File.write(Line.data(), static_cast<std::streamsize>(Line.size()));
    File.flush();
}

} // namespace platterun
