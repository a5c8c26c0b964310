// A clear word when the X display goes away under the game, instead of Xlib's own report.
#pragma once

namespace platterun {

// Call after SDL has opened its video driver; does nothing unless that driver is X11.
void ReportLostDisplay();

} // namespace platterun
