/*
 * Turns what the user and the desktop ask for into a whole window scale that fits the usable
 * screen. An explicit option comes first, then the desktop's own setting, then MinScale, and the
 * result shrinks until the window fits. A separate parser reads the text density out of X resource
 * text.
 */
#include "app/window_scale.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/constants.hpp"

namespace platterun {

namespace {

constexpr std::string_view DpiResource = "Xft.dpi";
constexpr std::string_view Blanks = " \t";

// The whole text must be a number: "2" gives 2, while "2x" stops at the x and gives nothing, as
// does empty text.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// The desktop's scale before the screen has its say; nothing when the desktop sets none.
std::optional<std::int32_t> DesktopScale(const TScaleSources& sources) {
    if (sources.GdkScale) {
        const auto whole = WholeNumber(*sources.GdkScale);
        if (whole && *whole >= MinScale) {
            return std::min(*whole, MaxScale);
        }
    }
    // The resource parser accepts "inf" and "nan", so they are turned away here.
    if (sources.XftDpi && std::isfinite(*sources.XftDpi) && *sources.XftDpi > 0) {
        const double rounded = std::round(*sources.XftDpi / BaseDpi);
        // Clamped while still a double, since casting one too large for the integer is undefined.
        // A ratio of 1.5 rounds to 2 before the clamp.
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
    // Stops at MinScale even if that does not fit: a start of 4 where 3 is the largest that fits
    // gives 3.
    while (scale > MinScale && !Fits(scale, sources)) {
        --scale;
    }
    return scale;
}

std::optional<double> XftDpiResource(std::string_view resources) {
    std::optional<double> dpi;
    while (!resources.empty()) {
        const auto end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos || Trimmed(line.substr(0, colon)) != DpiResource) {
            continue;
        }
        const std::string_view text = Trimmed(line.substr(colon + 1));
        double value = 0;
        const auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // As in a resource database, the last line that names the resource wins.
        dpi = error == std::errc() && last == text.data() + text.size() && !text.empty()
                  ? std::optional(value)
                  : std::nullopt;
    }
    return dpi;
}

} // namespace platterun
