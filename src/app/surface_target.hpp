// The window's own SDL surface as a screen target: works with every video driver.
#pragma once

#include "app/screen_target.hpp"

namespace platterun {

class TSurfaceTarget : public TScreenTarget {
  public:
    explicit TSurfaceTarget(SDL_Window* window) : Window(window) {}

    const TScreenBuffer* Begin() override;
    void Send(std::span<const SDL_Rect> rects) override;

  private:
    SDL_Window* Window;
    SDL_Surface* Surface = nullptr;
    TScreenBuffer Buffer;
};

} // namespace platterun
