// One line and exit 1 when the X connection breaks, or the server refuses a request that no
// part of the game handles itself, instead of Xlib's own report or none at all.
#pragma once

#include <string_view>

namespace platterun {

// What the line says: "Name: LostDisplay", "Name: LostWindow" for a window that is no more, or
// the server's own words for any other refusal. The texts must last as long as the program.
struct TDisplayFailureWords {
    std::string_view Name;
    std::string_view LostDisplay;
    std::string_view LostWindow;
};

// Call before SDL opens its video driver: Xlib keeps one handler of each kind for the whole
// process, and SDL's X11 driver puts its own in front of ours, passing errors on to it. Ours are
// set once; a later call only moves the report to another descriptor.
void ReportXFailures(int fd, const TDisplayFailureWords& words);

} // namespace platterun
