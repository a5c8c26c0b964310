#include <gtest/gtest.h>

#include "app/event_pump.hpp"
#include "app/gamepad.hpp"

namespace platterun {
namespace {

TEST(Gamepads, AAndStartActAsSpace) {
    EXPECT_TRUE(IsSpaceButton(SDL_CONTROLLER_BUTTON_A));
    EXPECT_TRUE(IsSpaceButton(SDL_CONTROLLER_BUTTON_START));
    EXPECT_FALSE(IsSpaceButton(SDL_CONTROLLER_BUTTON_B));
}

// A virtual controller needs no device and no display.
class VirtualPad : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }

    int Attach() {
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        return index;
    }

    void Pump() {
        SDL_GameControllerUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            Pads.HandleEvent(event);
        }
    }

    SDL_Joystick* Device(int index) {
        // The controller that TGamepads opened shares the joystick with this handle.
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    }

    TGamepads Pads;
};

TEST_F(VirtualPad, PluggedInControllerDrivesTheKeysAndPullingItOutDropsIt) {
    const int index = Attach();
    Pump();
    SDL_Joystick* device = Device(index);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Pads.Held(), TKeys{});

    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(device, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    Pump();
    EXPECT_EQ(Pads.Held(), (TKeys{.Space = true, .Right = true, .Up = true}));

    SDL_JoystickSetVirtualAxis(device, SDL_CONTROLLER_AXIS_LEFTX, 3000);
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_A, 0);
    Pump();
    EXPECT_EQ(Pads.Held(), (TKeys{.Up = true}));

    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    Pump();
    EXPECT_EQ(Pads.Held(), TKeys{});
}

TEST_F(VirtualPad, StartHoldsSpaceAndItsReleaseIsSeenAsAButtonUpEvent) {
    const int index = Attach();
    Pump();
    SDL_Joystick* device = Device(index);
    ASSERT_NE(device, nullptr);
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_START, 1);
    Pump();
    EXPECT_EQ(Pads.Held(), TKeys{.Space = true});
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_START, 0);
    SDL_GameControllerUpdate();
    bool released = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        released = released ||
                   (event.type == SDL_CONTROLLERBUTTONUP && IsSpaceButton(event.cbutton.button));
    }
    EXPECT_TRUE(released);
    SDL_JoystickDetachVirtual(index);
}

// The game's pump, with SDL told to leave the pads alone as the game tells it: an open pad's
// buttons are read whenever the loop says they are due; otherwise the pads are read only every
// HotPlugInterval, when a pad plugged in meanwhile is heard.
TEST_F(VirtualPad, ThePumpReadsAnOpenPadWhenDueAndLooksForPadsNowAndThen) {
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    TEventPump pump(nullptr, 0);
    const auto pass = [&](std::uint32_t now, bool padsDue) {
        pump.Pump(now, padsDue);
        SDL_Event event;
        while (pump.Next(event)) {
            Pads.HandleEvent(event);
        }
    };
    const int index = Attach();
    pass(1, false);
    ASSERT_TRUE(Pads.AnyOpen());
    SDL_Joystick* device = Device(index);
    ASSERT_NE(device, nullptr);

    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_START, 1);
    pass(2, false);
    EXPECT_EQ(Pads.Held(), TKeys{}) << "the pads were read before their time";
    pass(HotPlugInterval - 1, false);
    EXPECT_EQ(Pads.Held(), TKeys{}) << "the pads were read before their time";
    pass(HotPlugInterval, false);
    EXPECT_EQ(Pads.Held(), TKeys{.Space = true});

    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_START, 0);
    pass(HotPlugInterval + 1, true);
    EXPECT_EQ(Pads.Held(), TKeys{});
    SDL_JoystickSetVirtualButton(device, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    pass(HotPlugInterval + 2, true);
    EXPECT_EQ(Pads.Held(), TKeys{.Left = true});
    SDL_JoystickDetachVirtual(index);
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, nullptr);
}

} // namespace
} // namespace platterun
