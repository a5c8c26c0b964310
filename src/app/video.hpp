// SDL for the length of the game, started on the display the environment names and set up for
// the driver it opened; quitting it closes the display connection last.
#pragma once

namespace platterun {

class TVideo {
  public:
    TVideo();
    ~TVideo();
    TVideo(const TVideo&) = delete;
    TVideo& operator=(const TVideo&) = delete;
};

} // namespace platterun
