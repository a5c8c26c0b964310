// The rules: one tick of the game, the two-second plate request, key releases and the hit test.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/constants.hpp"
#include "game/geometry.hpp"
#include "game/random.hpp"
#include "game/state.hpp"

namespace platterun {

// The window caption a tick asks for, held without the heap so that a tick need not allocate.
class TCaption {
  public:
    static TCaption Title();
    static TCaption Playing(std::int32_t score);

    std::string_view View() const { return {Text.data(), Length}; }
    bool operator==(const TCaption&) const = default;

  private:
    std::array<char, 24> Text{};
    std::size_t Length = 0;
};

inline constexpr std::string_view TitleCaption = GameTitle;

// The caption while playing is the title, a colon and the score.
inline constexpr auto ScoreCaptionChars = [] {
    std::array<char, TitleCaption.size() + 1> chars{};
    TitleCaption.copy(chars.data(), TitleCaption.size());
    chars.back() = ':';
    return chars;
}();
inline constexpr std::string_view ScoreCaptionPrefix{ScoreCaptionChars.data(),
                                                     ScoreCaptionChars.size()};

// True when the rectangles share at least one pixel; touching edges and empty rectangles do not.
bool RectsOverlap(const TRect& a, const TRect& b);

// Overwrites every field of Dishes[index] with a new plate outside the field, in seven draws.
void SpawnDish(TGame& game, std::size_t index, TRandomSource& random);

// One step of the game. Returns the caption to show, or nothing when the caption stays as it is.
std::optional<TCaption> Tick(TGame& game, const TKeys& keys, TRandomSource& random);

// The two-second timer: asks for one more plate on the next playing tick.
void TimerTimer(TGame& game);

// A key was released; releasing Space leaves the game-over screen.
void FormKeyUp(TGame& game, std::uint16_t key);

} // namespace platterun
