#pragma once

#include <string>
#include <string_view>

class PlayerInput;

// The words for a button on the device in use: "Space", "RB", "Square" or "the first button". Dialogs write them as
// speaker tags, "[InputDash]", so that a lesson names what the player must really press.
namespace InputWords {

// "Move", "Slot0" to "Slot5", "Overdrive", "Interact", "Confirm" or "Cancel".
std::string For(PlayerInput* device, std::string_view action);
// Brings the speakers "InputMove", "InputSlot0" and the rest up to date for that device.
void RefreshSpeakers(PlayerInput* device);

}  // namespace InputWords
