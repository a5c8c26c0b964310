// SIGTERM and SIGINT end the game however early they come and whatever the display does: from
// the first line of main they raise a flag, which start-up and the loop look at to end cleanly,
// and wake a watchdog that ends the process at once if the clean end has not come within a
// short grace (a stopped X server, fontconfig building a large cache). SDL is told to leave
// both signals alone.
#pragma once

#include <chrono>

namespace platterun {

// How long a quit asked by a signal may take to end on its own before the watchdog ends it.
inline constexpr std::chrono::milliseconds QuitGrace{500};

// Catches both signals, except where the parent had them ignored (nohup, a background job).
// Returns 0, or the error number of why the watchdog's thread could not start (a limit of
// processes counts threads): the game then must not start, since neither signal could end it
// cleanly.
int CatchQuitSignals();

bool QuitRequested();

} // namespace platterun
