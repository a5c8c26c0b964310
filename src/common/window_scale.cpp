/*
 * Takes a first scale from the option, GDK_SCALE, Xft.dpi or MinScale, in that order, then lowers
 * it until the framed window fits. The player's option is lowered just like the desktop's scale.
 */
#include "common/window_scale.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/constants.hpp"

namespace platterun {

namespace {

std::optional<std::int32_t> WholeNumber(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so the end check turns down "2x" and
    // "1.5".
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The desktop's scale before the screen has its say; nothing when the desktop sets none.
std::optional<std::int32_t> DesktopScale(const TScaleSources& sources) {
    if (sources.GdkScale) {
        const auto whole = WholeNumber(*sources.GdkScale);
        if (whole && *whole >= MinScale) {
            return std::min(*whole, MaxScale);
        }
    }
    if (sources.XftDpi && std::isfinite(*sources.XftDpi) && *sources.XftDpi > 0) {
        const double rounded = std::round(*sources.XftDpi / BaseDpi);
        // 144 dpi gives 1.5, rounded to 2. Clamping before the cast keeps a huge dpi within the
        // integer's range.
        return static_cast<std::int32_t>(std::clamp(rounded, double{MinScale}, double{MaxScale}));
    }
    return std::nullopt;
}

bool Fits(std::int32_t scale, const TScaleSources& sources) {
    return FieldSize * scale + FrameAllowanceWidth <= sources.UsableWidth &&
           FieldSize * scale + FrameAllowanceHeight <= sources.UsableHeight;
}

} // namespace

std::int32_t ChooseWindowScale(const TScaleSources& sources) {
    std::int32_t scale = sources.Option.value_or(DesktopScale(sources).value_or(MinScale));
    // Stops at MinScale even when that does not fit.
    while (scale > MinScale && !Fits(scale, sources)) {
        --scale;
    }
    return scale;
}

} // namespace platterun
