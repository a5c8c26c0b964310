// How many screen pixels the window gives each pixel of the field: the player's choice, else the
// desktop's own scale, made small enough for the framed window to fit the screen's usable area.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platterun {

// The window shows the field at a whole multiple of its size, at most this many times.
inline constexpr std::int32_t MinScale = 1;
inline constexpr std::int32_t MaxScale = 8;
// The desktop's density at which a pixel of the field is a pixel of the screen.
inline constexpr double BaseDpi = 96.0;
// Room kept for the window manager's frame around the client area: the borders, and a title bar.
inline constexpr std::int32_t FrameAllowanceWidth = 16;
inline constexpr std::int32_t FrameAllowanceHeight = 48;

struct TScaleSources {
    // --scale, already checked to be within MinScale ... MaxScale.
    std::optional<std::int32_t> Option;
    // GDK_SCALE as the environment has it; counts only when it is a whole number.
    std::optional<std::string_view> GdkScale;
    // The X resource Xft.dpi.
    std::optional<double> XftDpi;
    // The part of the screen that windows may take (without panels and docks).
    std::int32_t UsableWidth = 0;
    std::int32_t UsableHeight = 0;
};

std::int32_t ChooseWindowScale(const TScaleSources& sources);

} // namespace platterun
