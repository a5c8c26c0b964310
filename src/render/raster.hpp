// A page-aligned raster of 32-bit RGB pixels with clipped block copy, masked sprite drawing and
// rectangle fill.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/geometry.hpp"
#include "render/page_allocator.hpp"

namespace platterun {

// 0x00RRGGBB: the unused top byte stays zero, so bitwise operations act on each channel alone.
using TPixel = std::uint32_t;
inline constexpr std::int32_t BytesPerPixel = sizeof(TPixel);

constexpr TPixel Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (r << 16U) | (g << 8U) | b;
}
constexpr std::uint32_t Red(TPixel p) {
    return (p >> 16U) & 0xFFU;
}
constexpr std::uint32_t Green(TPixel p) {
    return (p >> 8U) & 0xFFU;
}
constexpr std::uint32_t Blue(TPixel p) {
    return p & 0xFFU;
}

inline constexpr TPixel White = Rgb(255, 255, 255);
inline constexpr TPixel Black = Rgb(0, 0, 0);

class TRaster {
  public:
    // A new raster is white.
    TRaster(std::int32_t width, std::int32_t height);

    std::int32_t Width() const { return W; }
    std::int32_t Height() const { return H; }
    TRect Bounds() const { return {0, 0, W, H}; }
    TPixel* Row(std::int32_t y) { return Pixels.data() + Offset(0, y); }
    const TPixel* Row(std::int32_t y) const { return Pixels.data() + Offset(0, y); }
    TPixel At(std::int32_t x, std::int32_t y) const { return Pixels[Offset(x, y)]; }
    void Set(std::int32_t x, std::int32_t y, TPixel p) { Pixels[Offset(x, y)] = p; }

    bool operator==(const TRaster&) const = default;

  private:
    std::size_t Offset(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(W) +
               static_cast<std::size_t>(x);
    }

    std::int32_t W;
    std::int32_t H;
    std::vector<TPixel, TPageAllocator<TPixel>> Pixels;
};

// Copies the w x h block at (sx, sy) of src to (x, y) of dst; whatever falls outside either
// raster is skipped. The block is clipped once, so the pixel loops test no bounds.
void BitBlt(TRaster& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
            const TRaster& src, std::int32_t sx, std::int32_t sy);

// Draws a sprite in one pass: the w x h mask block at (mx, my) of src is ORed in, then the picture
// block at (px, py) ANDed, where all three blocks lie inside dst and src: white of the mask keeps
// the picture, black keeps what dst held.
void MaskedBlt(TRaster& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
               const TRaster& src, std::int32_t mx, std::int32_t my, std::int32_t px,
               std::int32_t py);

// Fills the rectangle (right and bottom exclusive), clipped to the raster.
void FillRect(TRaster& dst, const TRect& rect, TPixel colour);

} // namespace platterun
