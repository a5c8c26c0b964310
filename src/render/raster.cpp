#include "render/raster.hpp"

#include <algorithm>
#include <cstring>

#include "render/masked_rows.hpp"

namespace platterun {

TRaster::TRaster(std::int32_t width, std::int32_t height)
    : W(width), H(height), P(width),
      Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), White),
      First(Pixels.data()) {}

TRaster TRaster::Over(TPixel* first, std::int32_t width, std::int32_t height, std::int32_t pitch) {
    return {first, width, height, pitch};
}

// A copy of an owned raster owns its own pixels; a copy of one laid over memory lies over it too.
TRaster::TRaster(const TRaster& other)
    : W(other.W), H(other.H), P(other.P), Pixels(other.Pixels),
      First(other.Pixels.empty() ? other.First : Pixels.data()) {}

TRaster& TRaster::operator=(const TRaster& other) {
    if (this != &other) {
        *this = TRaster(other);
    }
    return *this;
}

bool TRaster::operator==(const TRaster& other) const {
    if (W != other.W || H != other.H) {
        return false;
    }
    const auto rowBytes = static_cast<std::size_t>(W) * sizeof(TPixel);
    for (std::int32_t y = 0; y < H; ++y) {
        if (std::memcmp(Row(y), other.Row(y), rowBytes) != 0) {
            return false;
        }
    }
    return true;
}

namespace {

// The part of the w x h block at (x, y) of dst that lies inside dst and, read from (sx, sy) on,
// inside src; Empty() when nothing is left.
TRect Clip(const TRaster& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
           const TRaster& src, std::int32_t sx, std::int32_t sy) {
    return Intersection(Intersection({x, y, x + w, y + h}, dst.Bounds()),
                        Offset(src.Bounds(), x - sx, y - sy));
}

// Copies the part, already clipped, reading it from (sx, sy) of src on.
void CopyRows(TRaster& dst, const TRect& part, const TRaster& src, std::int32_t sx,
              std::int32_t sy) {
    const auto count = static_cast<std::size_t>(part.Width());
    // Whole rows of two rasters of one width lie end to end: one long copy streams faster than a
    // copy per row.
    if (part.Width() == dst.Width() && part.Width() == src.Width() && dst.Contiguous() &&
        src.Contiguous()) {
        std::memcpy(dst.Row(part.Top), src.Row(sy),
                    count * static_cast<std::size_t>(part.Height()) * sizeof(TPixel));
        return;
    }
    for (std::int32_t row = 0; row < part.Height(); ++row) {
        std::memcpy(dst.Row(part.Top + row) + part.Left, src.Row(sy + row) + sx,
                    count * sizeof(TPixel));
    }
}

} // namespace

void MaskedBlt(TRaster& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
               const TRaster& src, std::int32_t mx, std::int32_t my, std::int32_t px,
               std::int32_t py) {
    // The mask block and the picture block must both hold the part.
    const TRect part =
        Intersection(Clip(dst, x, y, w, h, src, mx, my), Offset(src.Bounds(), x - px, y - py));
    if (part.Empty()) {
        return;
    }
    const std::int32_t skipX = part.Left - x;
    const std::int32_t skipY = part.Top - y;
    MaskedRows(dst.Row(part.Top) + part.Left, static_cast<std::size_t>(dst.Pitch()),
               src.Row(my + skipY) + mx + skipX, src.Row(py + skipY) + px + skipX,
               static_cast<std::size_t>(src.Pitch()), static_cast<std::size_t>(part.Width()),
               static_cast<std::size_t>(part.Height()));
}

void BitBlt(TRaster& dst, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
            const TRaster& src, std::int32_t sx, std::int32_t sy) {
    const TRect part = Clip(dst, x, y, w, h, src, sx, sy);
    if (part.Empty()) {
        return;
    }
    CopyRows(dst, part, src, sx + part.Left - x, sy + part.Top - y);
}

void AskForPages(const void* first, std::size_t bytes) {
    const auto* from = static_cast<const char*>(first);
    for (std::size_t at = 0; at < bytes; at += PageBytes) {
        __builtin_prefetch(from + at, 1);
    }
}

void FillRect(TRaster& dst, const TRect& rect, TPixel colour) {
    const TRect part = Intersection(rect, dst.Bounds());
    if (part.Empty()) {
        return;
    }
    for (std::int32_t y = part.Top; y < part.Bottom; ++y) {
        std::fill(dst.Row(y) + part.Left, dst.Row(y) + part.Right, colour);
    }
}

} // namespace platterun
