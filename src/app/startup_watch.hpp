// A word from a start-up that takes long: if no window has shown StartUpPatience after the
// start, one line says which step the start-up is still at (a server that took the connection
// and never answers, fontconfig building a large cache) and the start-up goes on; SIGTERM and
// SIGINT still end it.
#pragma once

#include <chrono>

namespace platterun {

// Far longer than any start-up takes, a sanitizer build's on two busy cores included.
inline constexpr std::chrono::seconds StartUpPatience{15};

// Starts the watch's thread; returns 0 or the error number of why it could not start.
int WatchStartUp();

// The step the start-up is at, as the line would name it ("opening the display"): a text that
// lasts as long as the program.
void StartUpStep(const char* step);

// Where the line is to go while stderr is held back; STDERR_FILENO once it is not. The
// descriptor must stay open until the next call.
void ReportStartUpTo(int fd);

// From here SDL's word that the window is shown ends the watch.
void EndStartUpWhenShown();

} // namespace platterun
