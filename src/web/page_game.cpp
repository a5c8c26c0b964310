#include "web/page_game.hpp"

#include <wasm_simd128.h>

#include "render/sprite_sheet.hpp"
#include "web/drawn_texts.hpp"

namespace platterun {

namespace {

constexpr std::uint32_t OpaqueAlpha = 0xFF000000U;
// Room for the timer events and Space releases of one tick gap, so that a tick does not allocate.
constexpr std::size_t InputEventsReserved = 16;

// 0x00RRGGBB to the bytes R, G, B, 255 as a little-endian word holds them.
constexpr std::uint32_t CanvasOrder(TPixel p) {
    return OpaqueAlpha | (Blue(p) << 16U) | (Green(p) << 8U) | Red(p);
}

} // namespace

TPageGame::TPageGame(std::uint64_t seed, std::uint32_t now)
    : Generator(seed), Clock(now), Sheet(LoadSheet()), Background(BuildBackground(Sheet)),
      Art(MakeArt(Sheet, Background)), Texts(DrawnTexts()), BackBuffer(FieldSize, FieldSize),
      Canvas(BackBuffer, Texts), Composer(Art, Canvas),
      Rgba(static_cast<std::size_t>(FieldSize) * FieldSize, CanvasOrder(White)) {
    Input.Events.reserve(InputEventsReserved);
    Taken.Events.reserve(InputEventsReserved);
}

TFrameResult TPageGame::Frame(std::uint32_t now, const TKeys& keys) {
    if (Clock.TakeTimer(now)) {
        Input.Timer();
    }
    if (!Clock.TakeFrameTick(now)) {
        return {};
    }
    Input.Keys = keys;
    const auto caption = Advance(State, Input, Generator);
    std::swap(Taken, Input);
    Input.Events.clear();
    TFrameResult result{true, false, Composer.Compose(State)};
    if (caption && *caption != Shown) {
        Shown = *caption;
        result.CaptionChanged = true;
    }
    for (const TRect& rect : result.Damage) {
        Convert(rect);
    }
    return result;
}

const std::uint8_t* TPageGame::Pixels() const {
    return reinterpret_cast<const std::uint8_t*>(Rgba.data());
}

// Four pixels at a time: the bytes B, G, R, 0 of each become R, G, B, 255.
void TPageGame::Convert(const TRect& rect) {
    constexpr std::int32_t Lanes = 4;
    const v128_t opaque = wasm_u32x4_splat(OpaqueAlpha);
    for (std::int32_t y = rect.Top; y < rect.Bottom; ++y) {
        const TPixel* in = BackBuffer.Row(y);
        std::uint32_t* out = Rgba.data() + static_cast<std::size_t>(y) * FieldSize;
        std::int32_t x = rect.Left;
        for (; x + Lanes <= rect.Right; x += Lanes) {
            const v128_t pixels = wasm_v128_load(in + x);
            const v128_t swapped = wasm_i8x16_shuffle(pixels, pixels, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9,
                                                      8, 11, 14, 13, 12, 15);
            wasm_v128_store(out + x, wasm_v128_or(swapped, opaque));
        }
        for (; x < rect.Right; ++x) {
            out[x] = CanvasOrder(in[x]);
        }
    }
}

} // namespace platterun
