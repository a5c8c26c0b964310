#include "web/page_game.hpp"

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

void TPageGame::Convert(const TRect& rect) {
    for (std::int32_t y = rect.Top; y < rect.Bottom; ++y) {
        const TPixel* in = BackBuffer.Row(y);
        std::uint32_t* out = Rgba.data() + static_cast<std::size_t>(y) * FieldSize;
        for (std::int32_t x = rect.Left; x < rect.Right; ++x) {
            out[x] = CanvasOrder(in[x]);
        }
    }
}

} // namespace platterun
