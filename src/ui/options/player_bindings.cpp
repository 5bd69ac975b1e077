/*
 * Shows, for two players on one machine, which button does each action. Awake collects one row per
 * action with its two images, and Update fills them anew each frame, so a changed device shows at
 * once.
 */
#include "ui/options/player_bindings.h"

#include "engine/base/ref.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "game/roster.h"
#include "input/player_input.h"
#include "net/battle_server_manager.h"
#include "player/player.h"
#include "ui/hud/game_ui.h"

REGISTER_COMPONENT(PlayerBindings);

void PlayerBindings::Awake() {
    for (const char* action : {"Slot0", "Slot1", "Slot2", "Slot3", "Slot4", "Slot5", "Interact", "EquipMenu"}) {
        // The action's name is also the name of its row object, so the two must be renamed
        // together.
        const Ref<SceneObject> row = Find(action);
        rows.push_back({action, row->Find<Image>("First"), row->Find<Image>("Second")});
    }
}

void PlayerBindings::Update() {
    const std::vector<Player*> players = Roster::LivePlayers();
    const bool twoHere = players.size() > 1 && !BattleServerManager::IsNetworked();
    // Hides the children and not its own object, which has to stay active for Update to notice a
    // second player.
    for (const Ref<SceneObject>& child : Object().Children()) child->SetActive(twoHere);
    if (!twoHere) return;
    // The touch screen has no buttons to show; a player on it gets none.
    const auto pictureOf = [](Player* player, std::string_view action) -> const Sprite* {
        PlayerInput* device = player->inputDevice.get();
        // Without a device, or with one still waiting for its pad, there is no button to name
        // either, so the image gets no sprite.
        if (!device || device->WaitsForPad() || &device->InputDev() == &Input::TouchDevice()) return nullptr;
        return GameUI::GetInputSprite(device, action);
    };
    for (const Row& row : rows) {
        row.first->sprite = pictureOf(players[0], row.action);
        row.second->sprite = pictureOf(players[1], row.action);
    }
}
