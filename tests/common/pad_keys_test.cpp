#include <gtest/gtest.h>

#include <utility>

#include "common/pad_keys.hpp"

namespace platterun {
namespace {

TEST(PadKeys, DpadAndStickActAsArrowsAndTheSpaceButtonsAsSpace) {
    const std::pair<TPadState, TKeys> cases[] = {
        {{}, {}},
        {{.DpadLeft = true}, {.Left = true}},
        {{.DpadRight = true, .DpadDown = true}, {.Right = true, .Down = true}},
        {{.StickX = -StickDeadZone}, {.Left = true}},
        {{.StickX = -StickDeadZone + 1}, {}},
        {{.StickX = 32767, .StickY = -32768}, {.Right = true, .Up = true}},
        {{.StickY = StickDeadZone - 1}, {}},
        {{.StickY = StickDeadZone}, {.Down = true}},
        {{.Space = true}, {.Space = true}},
        {{.DpadLeft = true, .StickX = 32767}, {.Left = true, .Right = true}},
    };
    for (const auto& [pad, keys] : cases) {
        EXPECT_EQ(PadKeys(pad), keys);
    }
}

} // namespace
} // namespace platterun
