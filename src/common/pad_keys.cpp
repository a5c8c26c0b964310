/*
 * Both functions are plain ORs, so opposite directions can be down at once; a lean of exactly
 * StickDeadZone already counts.
 */
#include "common/pad_keys.hpp"

namespace platterun {

TKeys Either(const TKeys& a, const TKeys& b) {
    return {a.Space || b.Space, a.Left || b.Left, a.Right || b.Right, a.Up || b.Up,
            a.Down || b.Down};
}

TKeys PadKeys(const TPadState& pad) {
    return {pad.Space, pad.DpadLeft || pad.StickX <= -StickDeadZone,
            pad.DpadRight || pad.StickX >= StickDeadZone,
            pad.DpadUp || pad.StickY <= -StickDeadZone,
            pad.DpadDown || pad.StickY >= StickDeadZone};
}

} // namespace platterun
