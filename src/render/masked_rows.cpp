#include "render/masked_rows.hpp"

#include <cstring>
#include <utility>

#include "game/constants.hpp"

namespace platterun {

namespace {

// Vectors of pixels in the compiler's own vector types, which it turns into SSE2 or AVX2 on the
// desktop and into WebAssembly's 128-bit vectors on the page, with no instruction written here.
using TFourPixels = TPixel __attribute__((vector_size(4 * sizeof(TPixel))));
#if defined(__x86_64__)
using TEightPixels = TPixel __attribute__((vector_size(8 * sizeof(TPixel))));
#endif

// One vector of pixels, at any alignment, into drawn. It takes pointers and references only: a
// vector passed by value would cross the call in a way that differs between processors.
template <class TVector>
[[gnu::always_inline]] inline void Mask(TVector& drawn, const TPixel* out, const TPixel* mask,
                                        const TPixel* picture) {
    TVector m;
    TVector p;
    std::memcpy(&drawn, out, sizeof drawn);
    std::memcpy(&m, mask, sizeof m);
    std::memcpy(&p, picture, sizeof p);
    drawn = (drawn | m) & p;
}

template <class TVector>
[[gnu::always_inline]] inline void MaskVector(TPixel* out, const TPixel* mask,
                                              const TPixel* picture) {
    TVector drawn;
    Mask(drawn, out, mask, picture);
    std::memcpy(out, &drawn, sizeof drawn);
}

void PixelRows(TPixel* out, std::size_t outPitch, const TPixel* mask, const TPixel* picture,
               std::size_t inPitch, std::size_t width, std::size_t height) {
    for (std::size_t row = 0; row < height; ++row) {
        for (std::size_t i = 0; i < width; ++i) {
            out[i] = (out[i] | mask[i]) & picture[i];
        }
        out += outPitch;
        mask += inPitch;
        picture += inPitch;
    }
}

// A row is covered by whole vectors, the last of them ending at the row's end. Where the width
// is not a multiple of the vector, the last one overlaps the one before it: ORing the same mask
// and ANDing the same picture again leaves every bit as the first time, so no pixel changes twice
// and no row needs a loop of single pixels at its end. The last vector is read and drawn before
// the others are written: read after them, it would partly overlap a write still on its way to
// the cache, and wait for it to land.
template <class TVector, class TBefore>
[[gnu::always_inline]] inline void EachRow(TPixel* out, std::size_t outPitch, const TPixel* mask,
                                           const TPixel* picture, std::size_t inPitch,
                                           std::size_t last, std::size_t height, TBefore before) {
    for (std::size_t row = 0; row < height; ++row) {
        TVector end;
        Mask(end, out + last, mask + last, picture + last);
        before(out, mask, picture);
        std::memcpy(out + last, &end, sizeof end);
        out += outPitch;
        mask += inPitch;
        picture += inPitch;
    }
}

// The vectors before the last of a row Count vectors wide are written out, with no loop within
// the row, so that more rows at once wait for the frame's memory.
template <class TVector, std::size_t... Before>
[[gnu::always_inline]] inline void FixedRows(TPixel* out, std::size_t outPitch, const TPixel* mask,
                                             const TPixel* picture, std::size_t inPitch,
                                             std::size_t last, std::size_t height,
                                             std::index_sequence<Before...> /*vectors*/) {
    constexpr std::size_t Lanes = sizeof(TVector) / sizeof(TPixel);
    EachRow<TVector>(
        out, outPitch, mask, picture, inPitch, last, height,
        [](TPixel* o, const TPixel* m, const TPixel* p) {
            (MaskVector<TVector>(o + Before * Lanes, m + Before * Lanes, p + Before * Lanes), ...);
        });
}

// Rows as wide as a sprite's, Count vectors or more, each written out; wider ones (a masked block
// transfer's) loop.
template <class TVector, std::size_t Count>
[[gnu::always_inline]] inline void
RowsOf(TPixel* out, std::size_t outPitch, const TPixel* mask, const TPixel* picture,
       std::size_t inPitch, std::size_t vectors, std::size_t last, std::size_t height) {
    constexpr std::size_t Lanes = sizeof(TVector) / sizeof(TPixel);
    if constexpr (Count * Lanes <= static_cast<std::size_t>(SpriteSize)) {
        if (vectors == Count) {
            FixedRows<TVector>(out, outPitch, mask, picture, inPitch, last, height,
                               std::make_index_sequence<Count - 1>{});
            return;
        }
        RowsOf<TVector, Count + 1>(out, outPitch, mask, picture, inPitch, vectors, last, height);
    } else {
        EachRow<TVector>(out, outPitch, mask, picture, inPitch, last, height,
                         [last](TPixel* o, const TPixel* m, const TPixel* p) {
                             for (std::size_t i = 0; i < last; i += Lanes) {
                                 MaskVector<TVector>(o + i, m + i, p + i);
                             }
                         });
    }
}

template <class TVector>
[[gnu::always_inline]] inline void VectorRows(TPixel* out, std::size_t outPitch, const TPixel* mask,
                                              const TPixel* picture, std::size_t inPitch,
                                              std::size_t width, std::size_t height) {
    constexpr std::size_t Lanes = sizeof(TVector) / sizeof(TPixel);
    RowsOf<TVector, 1>(out, outPitch, mask, picture, inPitch, (width + Lanes - 1) / Lanes,
                       width - Lanes, height);
}

constexpr std::size_t FourLanes = 4;

void NarrowRows(TPixel* out, std::size_t outPitch, const TPixel* mask, const TPixel* picture,
                std::size_t inPitch, std::size_t width, std::size_t height) {
    if (width < FourLanes) {
        PixelRows(out, outPitch, mask, picture, inPitch, width, height);
        return;
    }
    VectorRows<TFourPixels>(out, outPitch, mask, picture, inPitch, width, height);
}

#if defined(__x86_64__)
constexpr std::size_t EightLanes = 8;

[[gnu::target("avx2")]] void WideRows(TPixel* out, std::size_t outPitch, const TPixel* mask,
                                      const TPixel* picture, std::size_t inPitch, std::size_t width,
                                      std::size_t height) {
    if (width < EightLanes) {
        NarrowRows(out, outPitch, mask, picture, inPitch, width, height);
        return;
    }
    VectorRows<TEightPixels>(out, outPitch, mask, picture, inPitch, width, height);
}

// Asked once, when the program loads: every x86-64 processor has SSE2, newer ones AVX2 besides.
const bool HasWideVectors = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

} // namespace

void MaskedRows(TPixel* out, std::size_t outPitch, const TPixel* mask, const TPixel* picture,
                std::size_t inPitch, std::size_t width, std::size_t height) {
#if defined(__x86_64__)
    if (HasWideVectors) {
        WideRows(out, outPitch, mask, picture, inPitch, width, height);
        return;
    }
#endif
    NarrowRows(out, outPitch, mask, picture, inPitch, width, height);
}

} // namespace platterun
