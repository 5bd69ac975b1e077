/*
 * Runs the keeper of a store: it finds or makes the store's screen, lists the local players in its
 * trigger, and opens the screen for one who presses Interact. The trigger calls fill and empty the
 * list, and Update walks it. The screen is looked up by storeName in both Awake and Start, so its
 * object must carry that name.
 */
#include "allies/npc/store_npc.h"

#include <algorithm>

#include "core/game_numbers.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "input/player_input.h"
#include "player/player.h"
#include "ui/hud/overhead_prompt.h"
#include "ui/options/pause_menu.h"
#include "ui/store/store_ui.h"

REGISTER_COMPONENT(StoreNPC);
REGISTER_COMPONENT(SkillJester);

void StoreNPC::Bind(Fields& f) { f("storeName", storeName); }

void StoreNPC::Awake() {
    if (Scenes::Find(storeName)) return;
    if (const Ref<SceneObject> made = Instantiate(Format("UI/{}", storeName))) {
        made->SetName(storeName);
        storeUI = made->Get<StoreUI>();
    }
}

// Looks the screen up afresh, because Awake leaves storeUI unset when the screen was already
// there.
void StoreNPC::Start() {
    const Ref<SceneObject> store = Scenes::Find(storeName);
    storeUI = store ? store->Get<StoreUI>() : nullptr;
}

void StoreNPC::Update() {
    if (PauseMenuUI::HoldsInput()) return;
    // The loop walks a copy, so a change to shoppers while a store opens can't invalidate the
    // iteration.
    for (const Ref<Player>& shopper : std::vector(shoppers)) {
        if (!shopper || !shopper->fsm) continue;
        shopper->OfferInteraction();
        // A player already shopping is passed over, so a button still held down doesn't load the
        // store again.
        if (shopper->fsm->CurrentStateName() == "Paused") continue;
        if (!shopper->inputDevice || !shopper->inputDevice->GetButton("Interact")) continue;
        if (!shopper->IsInState("Idle") && !shopper->IsInState("Run")) continue;
        shopper->fsm->ChangeState("Paused");
        if (shopper->overheadPrompt) shopper->overheadPrompt->HidePrompt();
        if (storeUI) storeUI->Load(shopper.Get());
    }
}

// The collider sits on a child object, and the Player component is sought on that object's parent;
// null means that this is no player's hurt box.
Player* StoreNPC::ShopperOf(Collider& other) {
    if (other.Object().Name() != GameNumbers::allyHBStr || other.Object().Tag() != "Player") return nullptr;
    const Ref<SceneObject> owner = other.Object().Parent();
    return owner ? owner->Get<Player>().Get() : nullptr;
}

// On two devices each serves its own player; the partner's copy shops on the partner's device.
void StoreNPC::OnTriggerStay(Collider& other) {
    Player* shopper = ShopperOf(other);
    if (!shopper || !shopper->IsLocal()) return;
    // This call repeats while the player stays, so the list is searched first to keep each player
    // in it once.
    if (std::ranges::find(shoppers, shopper, &Ref<Player>::Get) == shoppers.end()) shoppers.emplace_back(shopper);
    shopper->OfferInteraction();
    // Nothing to press while the store is open.
    if (shopper->overheadPrompt && !shopper->IsInState("Paused"))
        shopper->overheadPrompt->DisplayPrompt("Interact", false, false, false, true);
}

void StoreNPC::OnTriggerExit(Collider& other) {
    Player* shopper = ShopperOf(other);
    if (!shopper) return;
    std::erase_if(shoppers, [&](const Ref<Player>& listed) { return listed.Get() == shopper; });
    if (shopper->overheadPrompt) shopper->overheadPrompt->HidePrompt();
}
