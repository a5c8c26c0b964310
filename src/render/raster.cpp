#include "render/raster.hpp"

#include <algorithm>
#include <cstring>

namespace platterun {

TRaster::TRaster(std::int32_t width, std::int32_t height)
    : W(width), H(height),
      Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), White) {}

namespace {

struct TSpan {
    std::int32_t DstX, DstY, SrcX, SrcY, W, H;
};

// Shrinks the block to the part that lies inside both rasters; W or H <= 0 means nothing is left.
TSpan Clip(const TRaster& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
           const TRaster& src, std::int32_t sx, std::int32_t sy) {
    const std::int32_t skipX = std::max({0, -x, -sx});
    const std::int32_t skipY = std::max({0, -y, -sy});
    x += skipX;
    sx += skipX;
    y += skipY;
    sy += skipY;
    w = std::min({w - skipX, dst.Width() - x, src.Width() - sx});
    h = std::min({h - skipY, dst.Height() - y, src.Height() - sy});
    return {x, y, sx, sy, w, h};
}

template <TRop Op> void BlitRows(TRaster& dst, const TRaster& src, const TSpan& s) {
    const auto count = static_cast<std::size_t>(s.W);
    // Whole rows of two rasters of one width lie end to end: one long copy streams faster than a
    // copy per row.
    if (Op == TRop::Copy && s.W == dst.Width() && s.W == src.Width()) {
        std::memcpy(dst.Row(s.DstY), src.Row(s.SrcY),
                    count * static_cast<std::size_t>(s.H) * sizeof(TPixel));
        return;
    }
    for (std::int32_t row = 0; row < s.H; ++row) {
        TPixel* __restrict out = dst.Row(s.DstY + row) + s.DstX;
        const TPixel* __restrict in = src.Row(s.SrcY + row) + s.SrcX;
        if constexpr (Op == TRop::Copy) {
            std::memcpy(out, in, count * sizeof(TPixel));
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                if constexpr (Op == TRop::Or) {
                    out[i] |= in[i];
                } else {
                    out[i] &= in[i];
                }
            }
        }
    }
}

// The rows of a sprite; the widest vector unit the processor has is chosen when the program
// loads, once per sprite rather than once per row.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void MaskedRows(TPixel* __restrict out, std::size_t outPitch, const TPixel* __restrict mask,
                const TPixel* __restrict picture, std::size_t inPitch, std::size_t width,
                std::size_t height) {
    for (std::size_t row = 0; row < height; ++row) {
        for (std::size_t i = 0; i < width; ++i) {
            out[i] = (out[i] | mask[i]) & picture[i];
        }
        out += outPitch;
        mask += inPitch;
        picture += inPitch;
    }
}

} // namespace

void MaskedBlt(TRaster& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
               const TRaster& src, std::int32_t mx, std::int32_t my, std::int32_t px,
               std::int32_t py) {
    // Clipping against the mask block and then the picture block shrinks both alike.
    const std::int32_t skipX = std::max({0, -x, -mx, -px});
    const std::int32_t skipY = std::max({0, -y, -my, -py});
    const std::int32_t width = std::min(
        {w - skipX, dst.Width() - x - skipX, src.Width() - mx - skipX, src.Width() - px - skipX});
    const std::int32_t height = std::min({h - skipY, dst.Height() - y - skipY,
                                          src.Height() - my - skipY, src.Height() - py - skipY});
    if (width <= 0 || height <= 0) {
        return;
    }
    MaskedRows(dst.Row(y + skipY) + x + skipX, static_cast<std::size_t>(dst.Width()),
               src.Row(my + skipY) + mx + skipX, src.Row(py + skipY) + px + skipX,
               static_cast<std::size_t>(src.Width()), static_cast<std::size_t>(width),
               static_cast<std::size_t>(height));
}

void BitBlt(TRaster& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
            const TRaster& src, std::int32_t sx, std::int32_t sy, TRop op) {
    const TSpan s = Clip(dst, x, y, w, h, src, sx, sy);
    if (s.W <= 0 || s.H <= 0) {
        return;
    }
    switch (op) {
    case TRop::Copy:
        BlitRows<TRop::Copy>(dst, src, s);
        break;
    case TRop::Or:
        BlitRows<TRop::Or>(dst, src, s);
        break;
    case TRop::And:
        BlitRows<TRop::And>(dst, src, s);
        break;
    }
}

void FillRect(TRaster& dst, const TRect& rect, TPixel colour) {
    const TRect part = Intersection(rect, {0, 0, dst.Width(), dst.Height()});
    if (part.Empty()) {
        return;
    }
    for (std::int32_t y = part.Top; y < part.Bottom; ++y) {
        std::fill(dst.Row(y) + part.Left, dst.Row(y) + part.Right, colour);
    }
}

} // namespace platterun
