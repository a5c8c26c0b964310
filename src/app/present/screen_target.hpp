// Where the presenter draws: a buffer the size of the window in the window's own pixel format,
// and a way to put parts of it on the screen. Made by OpenShmTarget (shm_target.hpp) or as a
// TSurfaceTarget (surface_target.hpp).
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace platterun {

struct TScreenBuffer {
    std::uint8_t* Pixels = nullptr;
    std::int32_t Pitch = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    // An SDL pixel format, for SDL_ConvertPixels.
    std::uint32_t Format = SDL_PIXELFORMAT_UNKNOWN;
    std::int32_t BytesPerPixel = 0;
    // Changes whenever the buffer is made anew; its pixels are then undefined.
    std::uint64_t Generation = 0;
    // Room beside the buffer where a part can be laid packed instead, its rows one straight after
    // the other: the screen then reads it in one piece, which costs it less than rows spread
    // over the window's width. None where the target has no such room.
    std::uint8_t* Staging = nullptr;
    std::size_t StagingBytes = 0;
};

// Where a part sent lies: at its place in the buffer, or packed in the staging room from that
// byte on.
inline constexpr std::ptrdiff_t AtItsPlace = -1;

class TScreenTarget {
  public:
    virtual ~TScreenTarget() = default;
    // The buffer to draw this frame in, sized as the window is now, once the screen has taken
    // what the last Send gave it. Nothing when this target can no longer draw in the window.
    virtual const TScreenBuffer* Begin() = 0;
    // Puts these parts of the window on the screen; staged, when not empty, says for each where
    // its pixels lie (AtItsPlace, or an offset into the staging room).
    virtual void Send(std::span<const SDL_Rect> rects, std::span<const std::ptrdiff_t> staged) = 0;
};

} // namespace platterun
