/*
 * Reads the Xft.dpi text density from the X server's resource string. On X11 a fresh connection
 * fetches the string, the parser walks it line by line, and the connection closes once the number
 * is out.
 */
#include "app/x11/xft_dpi.hpp"

#include <X11/Xlib.h>

#include <charconv>

#include "app/x11/window_system.hpp"

namespace platterun {

namespace {

constexpr std::string_view DpiResource = "Xft.dpi";
constexpr std::string_view Blanks = " \t";

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    // Without this check, substr would throw on blank text, as npos lies past its end.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

} // namespace

std::optional<double> XftDpiResource(std::string_view resources) {
    std::optional<double> dpi;
    while (!resources.empty()) {
        const auto end = resources.find('\n');
        const std::string_view line = resources.substr(0, end);
        // Moves past this line before any continue, so the loop always advances; a last line
        // without a newline leaves nothing to read.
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

std::optional<double> ServerXftDpi() {
    if (!OnX11()) {
        return std::nullopt;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return std::nullopt;
    }
    // The string belongs to the connection, so it is parsed before the display closes. It is null
    // when the server holds no resources.
    const char* resources = XResourceManagerString(display);
    const std::optional<double> dpi =
        resources != nullptr ? XftDpiResource(resources) : std::nullopt;
    XCloseDisplay(display);
    return dpi;
}

} // namespace platterun
