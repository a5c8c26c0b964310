// Gives the window a visual SDL can draw in on X screens whose own visual it cannot (depth 8
// or 30), where the screen has one.
#pragma once

namespace platterun {

// Call after SDL has opened its X11 driver and before the window is made. A visual the user
// chose through SDL's own hint stays.
void PreferDrawableVisual();

} // namespace platterun
