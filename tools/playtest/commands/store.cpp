// The arcana store. Its character in the skill store's room is still to come, so a script opens it as that character
// will: it makes the store from its template when the scene has none, holds the player and opens a window for them.

#include "core/fsm/fsm.h"
#include "engine/base/data.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/player_count.h"
#include "game/roster.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "playtest/script.h"
#include "relics/item.h"
#include "relics/loot/loot_manager.h"
#include "relics/stores/store_item.h"
#include "ui/store/main_window.h"
#include "ui/store/store_browsing.h"
#include "ui/store/store_ui.h"
#include "ui/store/store_windows.h"

namespace {

Ref<SkillStoreUI> Store() {
    if (const Ref<SceneObject> found = Scenes::Find("SkillStoreUI")) return found->Get<SkillStoreUI>();
    const Ref<SceneObject> made = Instantiate("UI/SkillStoreUI");
    made->SetName("SkillStoreUI");
    return made->Get<SkillStoreUI>();
}

}  // namespace

// skill-store [PLAYER]: opens the store for player 0 or 1, by default the local one.
PLAYTEST_COMMAND("skill-store") {
    Player* player = &Script::LocalPlayer();
    if (!words.AtEnd()) {
        const int id = words.Int();
        player = Roster::playerScripts[static_cast<size_t>(std::clamp(id, 0, 1))].Get();
        if (!player) throw ScriptFailure("there is no player {}", id);
    }
    player->fsm->ChangeState("Paused");
    Store()->Load(player);
    Script::RunFrames(1);
}

PLAYTEST_STATE("6 store") {
    const Ref<SceneObject> found = Scenes::Find("SkillStoreUI");
    const Ref<SkillStoreUI> store = found ? found->Get<SkillStoreUI>() : nullptr;
    Data windows = Data::List();
    for (int id = 0; id < maxPlayerCount; ++id) {
        const Ref<MainWindow> window = store ? store->WindowOf(id) : nullptr;
        if (!window || !window->Object().IsActiveSelf()) {
            windows.Add(Data());
            continue;
        }
        const Ref<Player::SkillState>& skill = window->skillSelection->selectedSkill;
        windows.Add(Data::Map({{"view", EnumName(window->focusWindow)},
                               {"element", window->skillSelection->elementType},
                               {"index", window->skillSelection->currentIndex},
                               {"skill", skill ? skill->skillID : ""},
                               {"level", skill ? skill->currentLevel : 0},
                               {"ultimate", skill ? skill->isUltimate : false},
                               {"option", EnumName(window->optionsWindow->selectedOption)}}));
    }
    state.Set("store", Data::Map({{"open", found && found->IsActiveSelf()}, {"windows", windows}}));
}

// The stands of the scene that have sold, and how many relics and arcana the saved game has unlocked: what a purchase
// at the town's stands changes, which both devices must see.
PLAYTEST_STATE("6 stands") {
    Data& sold = state.Set("standsSold", Data::List());
    for (const Ref<StoreItem>& stand : Scenes::FindComponents<StoreItem>()) {
        if (stand->IsSold()) sold.Add(stand->Name());
    }
    int relics = 0, arcana = 0;
    for (const auto& [id, relic] : LootManager::completeItemDict()) relics += Item::IsUnlocked(id, false);
    if (Player* player = Roster::ActivePlayer(0)) {
        for (const auto& [id, skill] : player->skillsDict) arcana += skill && skill->isUnlocked;
    }
    state.Set("unlocked", Data::Map({{"relics", relics}, {"arcana", arcana}}));
}
