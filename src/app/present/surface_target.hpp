// The window's own SDL surface as a screen target: works with every video driver. A surface the
// frame cannot be drawn in is a std::runtime_error, at once.
#pragma once

#include "app/present/screen_target.hpp"

namespace platterun {

class TSurfaceTarget : public TScreenTarget {
  public:
    explicit TSurfaceTarget(SDL_Window* window);

    const TScreenBuffer* Begin() override;
    // SDL's surface has no staging room: every part lies at its place.
    void Send(std::span<const SDL_Rect> rects, std::span<const std::ptrdiff_t> staged) override;

  private:
    SDL_Window* Window;
    SDL_Surface* Surface = nullptr;
    TScreenBuffer Buffer;
};

} // namespace platterun
