// What the page's script calls: start the game, hand it each display frame with the keys held,
// the releases of Space and the gamepads' state, and read back the caption and the rectangles
// to put on the canvas. Keys cross as bits (page_bits.hpp).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>
#include <string>

#include "common/pad_keys.hpp"
#include "web/page_bits.hpp"
#include "web/page_exports.hpp"

namespace platterun {

namespace {

std::optional<TPageGame> Page;
std::string CaptionText;
// Left, top, right, bottom of each damage rectangle of the last frame.
std::array<std::int32_t, RectInts * MaxDamageRects> DamageRects{};

TKeys KeysOf(std::uint32_t bits) {
    return {(bits & SpaceBit) != 0, (bits & LeftBit) != 0, (bits & RightBit) != 0,
            (bits & UpBit) != 0, (bits & DownBit) != 0};
}

std::uint32_t BitsOf(const TKeys& keys) {
    return (keys.Space ? SpaceBit : 0) | (keys.Left ? LeftBit : 0) | (keys.Right ? RightBit : 0) |
           (keys.Up ? UpBit : 0) | (keys.Down ? DownBit : 0);
}

} // namespace

TPageGame& ThePage() {
    return *Page;
}

} // namespace platterun

using namespace platterun;

extern "C" {

// Starts the game on its title screen with a 64-bit seed given in two halves.
EMSCRIPTEN_KEEPALIVE void pr_start(std::uint32_t seedHigh, std::uint32_t seedLow,
                                   std::uint32_t now) {
    Page.emplace((std::uint64_t{seedHigh} << 32U) | seedLow, now);
    CaptionText = std::string(Page->Caption().View());
}

// One display frame; returns the flags above and the number of rectangles that pr_damage holds.
EMSCRIPTEN_KEEPALIVE std::uint32_t pr_frame(std::uint32_t now, std::uint32_t keys) {
    const TFrameResult result = Page->Frame(now, KeysOf(keys));
    std::size_t i = 0;
    for (const TRect& rect : result.Damage) {
        DamageRects[i++] = rect.Left;
        DamageRects[i++] = rect.Top;
        DamageRects[i++] = rect.Right;
        DamageRects[i++] = rect.Bottom;
    }
    if (result.CaptionChanged) {
        CaptionText = std::string(Page->Caption().View());
    }
    return (result.Ticked ? Ticked : 0) | (result.CaptionChanged ? CaptionChanged : 0) |
           (static_cast<std::uint32_t>(result.Damage.size()) << RectCountShift);
}

EMSCRIPTEN_KEEPALIVE void pr_space_up() {
    Page->SpaceUp();
}

// The keys one gamepad holds: its d-pad as the key bits of the arrows, its left stick leaning
// from -32768 to 32767 on each axis, and whether a button that acts as Space is down.
EMSCRIPTEN_KEEPALIVE std::uint32_t pr_pad_keys(std::uint32_t dpad, std::int32_t stickX,
                                               std::int32_t stickY, std::uint32_t space) {
    const TKeys arrows = KeysOf(dpad);
    return BitsOf(PadKeys({arrows.Left, arrows.Right, arrows.Up, arrows.Down,
                           static_cast<std::int16_t>(stickX), static_cast<std::int16_t>(stickY),
                           space != 0}));
}

EMSCRIPTEN_KEEPALIVE const char* pr_caption() {
    return CaptionText.c_str();
}

EMSCRIPTEN_KEEPALIVE const std::int32_t* pr_damage() {
    return DamageRects.data();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* pr_pixels() {
    return Page->Pixels();
}
}
