/*
 * Lends out SDL's window surface as the frame buffer: Begin asks for it anew each time, since a
 * resize can replace it, and Send shows the rectangles drawn there.
 */
#include "app/surface_target.hpp"

namespace platterun {

const TScreenBuffer* TSurfaceTarget::Begin() {
    SDL_Surface* surface = SDL_GetWindowSurface(Window);
    if (surface == nullptr) {
        return nullptr;
    }
    // A surface of another size can come back at the same address.
    if (surface != Surface || surface->w != Buffer.Width || surface->h != Buffer.Height) {
        // A new Generation marks the change even when address and size give no hint of it.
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

void TSurfaceTarget::Send(std::span<const SDL_Rect> rects) {
    SDL_UpdateWindowSurfaceRects(Window, rects.data(), static_cast<int>(rects.size()));
}

} // namespace platterun
