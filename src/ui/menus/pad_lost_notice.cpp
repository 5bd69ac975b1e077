/*
 * Each frame Update asks whether a player waits for a pad and brings the panel in line with the
 * answer. The panel's active state is the shown state, and froze carries over from Show to Hide
 * whether this notice stopped the game.
 */
#include "ui/menus/pad_lost_notice.h"

#include "engine/input/input.h"
#include "engine/input/input_device.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/text.h"
#include "game/flow/start_up.h"
#include "game/sound/sounds.h"
#include "game/text/text_manager.h"
#include "game/time/time_scale_controller.h"
#include "input/input_controller.h"
#include "input/player_input.h"
#include "player/player.h"
#include "ui/menus/menu_tools.h"

REGISTER_COMPONENT(PadLostNotice);
START_UP_OBJECT(Later, 95, "PadLostNotice", "Assets/Templates/UI/PadLostNotice.template");

void PadLostNotice::Bind(Fields& f) { f("panel", panel)("message", message); }

void PadLostNotice::Awake() {
    if (!Menus::BecomeInstance(instance, *this)) return;
    panel->SetActive(false);
}

void PadLostNotice::Update() {
    Player* waiting = InputController::PlayerWaitingForPad();
    if (!waiting) return Hide();
    // The keys or a touch of the screen bring back a first player who does not hold a pad of its own.
    if (!waiting->inputDevice->HoldsOwnDevice()) {
        for (InputDevice* device : Input::DevicesUsedThisFrame()) {
            if (device->Class() == DeviceClass::TouchScreen || device == &Input::KeyboardDevice()) {
                device->HoldOffPresses();
                waiting->inputDevice->TakeUpPad(*device);
                return Hide();
            }
        }
    }
    // Show runs once per loss: called again with the panel up, it would repeat the sound and read
    // the pause afresh, overwriting what froze keeps for Hide.
    if (!IsShown()) Show(waiting->playerID);
}

void PadLostNotice::Show(int playerID) {
    panel->SetActive(true);
    TextManager::AddUIRef(playerID == 0 ? "twoPlayers-firstPadLost" : "twoPlayers-secondPadLost", message);
    Sounds::PlayAudio("MenuError");
    // If the game is already paused, froze is false and Hide leaves that pause as it is.
    froze = !TimeScaleController::paused;
    if (froze) Menus::FreezeGame(true);
}

void PadLostNotice::Hide() {
    // Update comes here in every frame in which nobody waits, so without this check the sound
    // would play each time.
    if (!IsShown()) return;
    panel->SetActive(false);
    Sounds::PlayAudio("Equip");
    if (std::exchange(froze, false)) Menus::FreezeGame(false);
}
