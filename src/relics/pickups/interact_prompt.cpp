#include "relics/pickups/interact_prompt.h"

#include "engine/engine.h"
#include "input/player_input.h"
#include "player/player.h"

void InteractPrompt::Show([[maybe_unused]] SceneObject& over, Player& player, [[maybe_unused]] float height) {
    player.OfferInteraction();
    NotBuiltYet("OverheadPrompt");
    // if (!overHeadPrompt) overHeadPrompt = PoolManager::GetPoolItem<OverheadPrompt>();
    // overHeadPrompt->Initialize(&over, player.inputDevice, height);
    // overHeadPrompt->DisplayPrompt("Interact", in its hand variant);
}

void InteractPrompt::Hide() {
    if (!overHeadPrompt.InstanceId()) return;
    NotBuiltYet("OverheadPrompt");  // if (overHeadPrompt) overHeadPrompt->HidePrompt();
    overHeadPrompt = nullptr;
}

bool InteractPrompt::IsPressedBy(Player& player) {
    return player.inputDevice && player.inputDevice->GetButtonDown("Interact");
}

bool InteractPrompt::IsAnsweredBy(Player& player) {
    if (!IsPressedBy(player) || !(player.IsInState("Idle") || player.IsInState("Run"))) return false;
    player.fsm->QueueChangeState(player.fsm->defaultStateName);
    return true;
}
