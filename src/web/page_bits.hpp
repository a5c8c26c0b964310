// How the page's script and its module speak in numbers: the flags a display frame returns, the
// rectangles it leaves to put, and the bits of the keys held, Space, Left, Right, Up and Down from
// bit 0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platterun {

inline constexpr std::uint32_t Ticked = 1;
inline constexpr std::uint32_t CaptionChanged = 2;
// Where the count of changed rectangles starts in the flags.
inline constexpr std::uint32_t RectCountShift = 8;
// Each changed rectangle is this many int32s: left, top, right, bottom.
inline constexpr std::size_t RectInts = 4;

constexpr std::uint32_t KeyBit(int index) {
    return 1U << static_cast<std::uint32_t>(index);
}

inline constexpr std::uint32_t SpaceBit = KeyBit(0);
inline constexpr std::uint32_t LeftBit = KeyBit(1);
inline constexpr std::uint32_t RightBit = KeyBit(2);
inline constexpr std::uint32_t UpBit = KeyBit(3);
inline constexpr std::uint32_t DownBit = KeyBit(4);

} // namespace platterun
