// SIGTERM and SIGINT end the game cleanly however early they come: from the first line of main
// they only raise a flag, which start-up and the loop look at. SDL is told to leave them alone.
#pragma once

namespace platterun {

// Catches both signals, except where the parent had them ignored (nohup, a background job).
void CatchQuitSignals();

bool QuitRequested();

} // namespace platterun
