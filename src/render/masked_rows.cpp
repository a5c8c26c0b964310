#include "render/masked_rows.hpp"

#include <cstring>

namespace platterun {

namespace {

// Vectors of pixels in the compiler's own vector types, which it turns into SSE2 or AVX2 on the
// desktop and into WebAssembly's 128-bit vectors on the page, with no instruction written here.
using TFourPixels = TPixel __attribute__((vector_size(4 * sizeof(TPixel))));
#if defined(__x86_64__)
using TEightPixels = TPixel __attribute__((vector_size(8 * sizeof(TPixel))));
#endif

// One vector of pixels, at any alignment. It takes pointers only: a vector passed by value would
// cross the call in a way that differs between processors.
template <class TVector>
[[gnu::always_inline]] inline void MaskVector(TPixel* out, const TPixel* mask,
                                              const TPixel* picture) {
    TVector o;
    TVector m;
    TVector p;
    std::memcpy(&o, out, sizeof o);
    std::memcpy(&m, mask, sizeof m);
    std::memcpy(&p, picture, sizeof p);
    o = (o | m) & p;
    std::memcpy(out, &o, sizeof o);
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
// and no row needs a loop of single pixels at its end.
template <class TVector>
[[gnu::always_inline]] inline void VectorRows(TPixel* out, std::size_t outPitch, const TPixel* mask,
                                              const TPixel* picture, std::size_t inPitch,
                                              std::size_t width, std::size_t height) {
    constexpr std::size_t Lanes = sizeof(TVector) / sizeof(TPixel);
    const std::size_t last = width - Lanes;
    for (std::size_t row = 0; row < height; ++row) {
        for (std::size_t i = 0; i < last; i += Lanes) {
            MaskVector<TVector>(out + i, mask + i, picture + i);
        }
        MaskVector<TVector>(out + last, mask + last, picture + last);
        out += outPitch;
        mask += inPitch;
        picture += inPitch;
    }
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
