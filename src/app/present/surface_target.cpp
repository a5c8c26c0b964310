#include "app/present/surface_target.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platterun {

namespace {

// The window's surface, where the frame can be drawn; never a silent black window.
SDL_Surface* DrawableSurface(SDL_Window* window) {
    SDL_ClearError();
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    const std::uint32_t black = 0;
    if (surface != nullptr &&
        SDL_ConvertPixels(1, 1, SDL_PIXELFORMAT_RGB888, &black, sizeof black,
                          surface->format->format, surface->pixels, surface->pitch) == 0) {
        return surface;
    }
    const std::string reason = SDL_GetError();
    throw std::runtime_error("cannot draw in the window: " +
                             (reason.empty() ? std::string("SDL gave no reason") : reason));
}

} // namespace

TSurfaceTarget::TSurfaceTarget(SDL_Window* window) : Window(window) {
    DrawableSurface(window);
}

const TScreenBuffer* TSurfaceTarget::Begin() {
    SDL_Surface* surface = SDL_GetWindowSurface(Window);
    // A surface of another size can come back at the same address.
    if (surface != Surface || surface == nullptr || surface->w != Buffer.Width ||
        surface->h != Buffer.Height) {
        surface = DrawableSurface(Window);
        Surface = surface;
        Buffer = {static_cast<std::uint8_t*>(surface->pixels),
                  surface->pitch,
                  surface->w,
                  surface->h,
                  surface->format->format,
                  surface->format->BytesPerPixel,
                  Buffer.Generation + 1};
    }
    return &Buffer;
}

void TSurfaceTarget::Send(std::span<const SDL_Rect> rects,
                          std::span<const std::ptrdiff_t> /*staged*/) {
    SDL_UpdateWindowSurfaceRects(Window, rects.data(), static_cast<int>(rects.size()));
}

} // namespace platterun
