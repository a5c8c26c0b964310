// A helper thread of the shell's own that signals never interrupt.
#pragma once

#include <csignal>

namespace platterun {

// Starts `run` on a detached thread that never takes the signals in `blocked`, so that they go
// to the thread that runs the game. Returns 0 or why the thread could not start.
int StartQuietThread(void* (*run)(void*), const sigset_t& blocked);

} // namespace platterun
