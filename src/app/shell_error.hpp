// A failure of the window system, at start-up or later; the message carries SDL's own words
// where it has any.
#pragma once

#include <stdexcept>

namespace platterun {

class TWindowError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace platterun
