// A raster of 32-bit RGB pixels, page-aligned, or laid over rows of memory it does not own (a
// window's own buffer), with clipped block copy, masked sprite drawing and rectangle fill.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "game/geometry.hpp"
#include "render/page_allocator.hpp"

namespace platterun {

// On the desktop 0x00RRGGBB, the unused top byte zero. The page's build (PLATTERUN_CANVAS_PIXELS)
// keeps its pixels in the canvas's own byte order, R, G, B and an opaque 255, which a
// little-endian word holds as 0xFFBBGGRR, so that frames go to the canvas without a pass that
// turns them round. Either way bitwise operations act on each channel alone, and every pixel is
// made by Rgb and read by Red, Green and Blue.
using TPixel = std::uint32_t;
inline constexpr std::int32_t BytesPerPixel = sizeof(TPixel);

#if defined(PLATTERUN_CANVAS_PIXELS)
inline constexpr TPixel OpaqueAlpha = 0xFF000000U;

constexpr TPixel Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return OpaqueAlpha | (b << 16U) | (g << 8U) | r;
}
constexpr std::uint32_t Red(TPixel p) {
    return p & 0xFFU;
}
constexpr std::uint32_t Blue(TPixel p) {
    return (p >> 16U) & 0xFFU;
}
#else
constexpr TPixel Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (r << 16U) | (g << 8U) | b;
}
constexpr std::uint32_t Red(TPixel p) {
    return (p >> 16U) & 0xFFU;
}
constexpr std::uint32_t Blue(TPixel p) {
    return p & 0xFFU;
}
#endif
constexpr std::uint32_t Green(TPixel p) {
    return (p >> 8U) & 0xFFU;
}

inline constexpr TPixel White = Rgb(255, 255, 255);
inline constexpr TPixel Black = Rgb(0, 0, 0);

class TRaster {
  public:
    // A new raster is white.
    TRaster(std::int32_t width, std::int32_t height);
    // The width x height pixels from first on, rows pitch pixels apart, left as they are; they
    // must outlive the raster and its copies.
    static TRaster Over(TPixel* first, std::int32_t width, std::int32_t height, std::int32_t pitch);

    TRaster(const TRaster& other);
    TRaster& operator=(const TRaster& other);
    TRaster(TRaster&&) noexcept = default;
    TRaster& operator=(TRaster&&) noexcept = default;
    ~TRaster() = default;

    std::int32_t Width() const { return W; }
    std::int32_t Height() const { return H; }
    // Pixels from one row to the next.
    std::int32_t Pitch() const { return P; }
    TRect Bounds() const { return {0, 0, W, H}; }
    TPixel* Row(std::int32_t y) { return First + Offset(0, y); }
    const TPixel* Row(std::int32_t y) const { return First + Offset(0, y); }
    TPixel At(std::int32_t x, std::int32_t y) const { return First[Offset(x, y)]; }
    void Set(std::int32_t x, std::int32_t y, TPixel p) { First[Offset(x, y)] = p; }
    // Rows end to end, with nothing between them.
    bool Contiguous() const { return P == W; }

    // Same size and pixels, wherever they lie.
    bool operator==(const TRaster& other) const;

  private:
    TRaster(TPixel* first, std::int32_t width, std::int32_t height, std::int32_t pitch)
        : W(width), H(height), P(pitch), First(first) {}

    std::size_t Offset(std::int32_t x, std::int32_t y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(P) +
               static_cast<std::size_t>(x);
    }

    std::int32_t W;
    std::int32_t H;
    std::int32_t P;
    // Empty for a raster laid over memory it does not own.
    std::vector<TPixel, TPageAllocator<TPixel>> Pixels;
    TPixel* First;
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

// Asks the processor for each page of the bytes from first on, as a store to them would. After
// the loop's sleep it has forgotten where the frame's pages lie; found one after another as the
// drawing reaches them, each page waits alone, where asked up front they are found side by side.
void AskForPages(const void* first, std::size_t bytes);

// Fills the rectangle (right and bottom exclusive), clipped to the raster.
void FillRect(TRaster& dst, const TRect& rect, TPixel colour);

} // namespace platterun
