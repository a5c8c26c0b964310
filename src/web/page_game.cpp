#include "web/page_game.hpp"

#include "render/sprite_sheet.hpp"
#include "web/drawn_texts.hpp"

namespace platterun {

namespace {

// Room for the timer events and Space releases of one tick gap, so that a tick does not allocate.
constexpr std::size_t InputEventsReserved = 16;

} // namespace

TPageGame::TPageGame(std::uint64_t seed, std::uint32_t now)
    : Generator(seed), Clock(now), Sheet(LoadSheet()), Background(BuildBackground(Sheet)),
      Art(MakeArt(Sheet, Background)), Texts(DrawnTexts()), BackBuffer(FieldSize, FieldSize),
      Canvas(BackBuffer, Texts), Composer(Art, Canvas) {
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
    return result;
}

// A raster of its own holds its rows end to end, as the canvas's image data does.
const std::uint8_t* TPageGame::Pixels() const {
    return reinterpret_cast<const std::uint8_t*>(BackBuffer.Row(0));
}

} // namespace platterun
