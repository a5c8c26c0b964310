// Gamepads as a second keyboard: the d-pad and the left stick act as the arrows, the key map's
// Space buttons as Space. Controllers plugged in or pulled out while the game runs are picked up
// or dropped.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "common/pad_keys.hpp"
#include "game/state.hpp"

namespace platterun {

// Whether a controller button is one that acts as Space.
bool IsSpaceButton(std::uint8_t button);

class TGamepads {
  public:
    TGamepads() = default;
    ~TGamepads();
    TGamepads(const TGamepads&) = delete;
    TGamepads& operator=(const TGamepads&) = delete;

    // Opens or closes controllers on SDL's device events; other events are ignored.
    void HandleEvent(const SDL_Event& event);
    // What every open controller holds down, together.
    TKeys Held() const;
    bool AnyOpen() const { return !Open.empty(); }

  private:
    std::vector<SDL_GameController*> Open;
};

} // namespace platterun
