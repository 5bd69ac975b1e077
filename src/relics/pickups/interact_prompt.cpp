/*
 * Lends a pooled prompt to an object that a player stands by, and reads the button that answers
 * it. Show takes a prompt from the pool if it has none and binds it to that player's device; each
 * further call refreshes it. Leave and Hide let it go again.
 */
#include "relics/pickups/interact_prompt.h"

#include "core/fsm/fsm.h"
#include "core/pools/pool_manager.h"
#include "core/util/shared.h"
#include "input/player_input.h"
#include "player/player.h"
#include "ui/hud/overhead_prompt.h"
#include "ui/options/pause_menu.h"

class SceneObject;

void InteractPrompt::Show(SceneObject& over, Player& player, float height) {
    // Made before the return below, so that the second player on the spot is offered the
    // interaction too, though the prompt keeps the first one's buttons.
    player.OfferInteraction();
    if (shownFor && shownFor != &player && overHeadPrompt) return;
    if (!overHeadPrompt) overHeadPrompt = PoolManager::GetPoolItem<OverheadPrompt>();
    shownFor = &player;
    overHeadPrompt->Initialize(&over, player.inputDevice, height);
    overHeadPrompt->DisplayPrompt("Interact", false, false, false, false, true);
}

void InteractPrompt::Leave(const Player& player) {
    if (shownFor == &player) Hide();
}

void InteractPrompt::Hide() {
    shownFor = nullptr;
    if (!overHeadPrompt.InstanceId()) return;
    if (overHeadPrompt) overHeadPrompt->HidePrompt();
    overHeadPrompt = nullptr;
}

// Not while the pause screen has the buttons: its own use of this one would buy or take what stands behind it.
bool InteractPrompt::IsPressedBy(Player& player) {
    return player.inputDevice && !PauseMenuUI::HoldsInput() && player.inputDevice->GetButtonDown("Interact");
}

bool InteractPrompt::IsAnsweredBy(Player& player) {
    if (!IsPressedBy(player) || !(player.IsInState("Idle") || player.IsInState("Run"))) return false;
    player.fsm->QueueChangeState(player.fsm->defaultStateName);
    return true;
}
