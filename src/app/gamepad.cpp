/*
 * Keeps a list of open controllers and polls it for the keys they hold. HandleEvent alone changes
 * the list, and Held reads each pad afresh through Read and merges the results, so no button state
 * is stored between calls. Each entry owns one SDL reference, given back on removal or by the
 * destructor.
 */
#include "app/gamepad.hpp"

#include "app/key_map.hpp"

#include <algorithm>

namespace platterun {

namespace {

TPadState Read(SDL_GameController* pad) {
    const auto down = [pad](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(pad, b) != 0;
    };
    return {down(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
            down(SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
            down(SDL_CONTROLLER_BUTTON_DPAD_UP),
            down(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
            SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX),
            SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY),
            std::any_of(SpaceButtons.begin(), SpaceButtons.end(), down)};
}

} // namespace

bool IsSpaceButton(std::uint8_t button) {
    return std::find(SpaceButtons.begin(), SpaceButtons.end(), button) != SpaceButtons.end();
}

TGamepads::~TGamepads() {
    for (SDL_GameController* pad : Open) {
        SDL_GameControllerClose(pad);
    }
}

void TGamepads::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added device, `which` is a device index, the form SDL_GameControllerOpen takes.
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
            // A controller already open (SDL reports those present at start-up too) stays once.
            if (std::find(Open.begin(), Open.end(), pad) == Open.end()) {
                Open.push_back(pad);
            } else {
                // Opening an open controller returns the same pointer with its reference count
                // raised; this drops the extra one.
                SDL_GameControllerClose(pad);
            }
        }
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        // For a removed device, `which` is an instance id, so it is matched against each pad's
        // joystick.
        const auto gone = std::find_if(Open.begin(), Open.end(), [&](SDL_GameController* pad) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) ==
                   event.cdevice.which;
        });
        if (gone != Open.end()) {
            SDL_GameControllerClose(*gone);
            Open.erase(gone);
        }
    }
}

TKeys TGamepads::Held() const {
    TKeys keys;
    for (SDL_GameController* pad : Open) {
        keys = Either(keys, PadKeys(Read(pad)));
    }
    return keys;
}

} // namespace platterun
