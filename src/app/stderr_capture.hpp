// Holds back what libraries write on stderr while SDL opens the display (Xlib prints the reason
// a server refused the connection), so that a failure can be told in the game's one line.
#pragma once

#include <unistd.h>

#include <string>

namespace platterun {

class TStderrCapture {
  public:
    // Captures nothing where the process has no descriptor to spare.
    TStderrCapture();
    // Passes on what was written and not taken.
    ~TStderrCapture();
    TStderrCapture(const TStderrCapture&) = delete;
    TStderrCapture& operator=(const TStderrCapture&) = delete;

    // Ends the capture: what was written, its lines joined by "; ".
    std::string Take();
    // Where stderr goes once the capture ends, to write to during it; valid until it ends.
    int HeldStderr() const { return Saved >= 0 ? Saved : STDERR_FILENO; }

  private:
    std::string Stop();

    int Saved = -1;
    int Buffer = -1;
};

} // namespace platterun
