// The arcana in reserve, and what the equipment menus show.

#include "core/fsm/fsm.h"
#include "core/util/shared.h"
#include "engine/base/data.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/input/input_feed.h"
#include "engine/input/key_code.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/build_messages.h"
#include "game/records/game_data.h"
#include "game/roster.h"
#include "game/save/game_data_manager.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "playtest/script.h"
#include "relics/item_category.h"
#include "ui/room/relic_chest.h"
#include "ui/room/relic_chest_touch.h"
#include "ui/room/wardrobe_touch.h"
#include "ui/spellbook/loadout_ui.h"
#include "ui/spellbook/spell_book_touch.h"
#include "ui/spellbook/spell_book_ui.h"

namespace {

// The screen of that kind that these commands open, made the first time (and, unless told otherwise, given a frame to
// settle) and kept through scene loads, with the player paused to use it, as the character that opens it pauses them.
template <class Screen>
Screen& ScreenPausing(Player& player, bool settles = true) {
    static Ref<Screen> screen;
    if (!screen) {
        screen = Instantiate<Screen>(Screen::Template());
        screen->Object().SurviveLoads();
        if (settles) Script::RunFrames(1);
    }
    player.fsm->ChangeState("Paused");
    return *screen;
}

}  // namespace

// reserve ID; the id "" empties it.
PLAYTEST_COMMAND("reserve") {
    Player& player = Script::LocalPlayer();
    const std::string id = words.Word();
    const Ref<Player::SkillState> skill = player.GetSkill(id);
    if (!skill && !id.empty()) throw ScriptFailure("there is no arcana {}", id);
    if (skill && skill->SetSkillSlot() >= 0) player.AssignSkillSlot(skill->skillSlot, "");
    player.stockSkill = skill;
    // As the gear's swap does, so that what watches the whole build sees the reserve change.
    player.skillChangedEventHandlers(skill);
    player.RefreshCooldownEntries();
    // As the gear menu does as it closes: the other device's copy of the player takes the reserve too.
    BuildMessages::SocketSendChangeSkill();
}

// unlock-arcana ID: the saved game has found that arcana before, and every player's copy of it knows so.
PLAYTEST_COMMAND("unlock-arcana") {
    const std::string id = words.Word();
    if (!Player::SkillStateExists(id)) throw ScriptFailure("there is no arcana {}", id);
    GameDataManager::gameData.skillDataDictionary[id].isUnlocked = true;
    for (Player* player : Roster::LivePlayers()) {
        if (const Ref<Player::SkillState> skill = player->GetSkill(id)) skill->isUnlocked = true;
    }
}

PLAYTEST_STATE("3 reserves") {
    Data& reserves = state.Set("reserves", Data::List());
    for (Player* player : Roster::LivePlayers())
        reserves.Add(player->stockSkill ? player->stockSkill->skillID : std::string());
}

// Opens the spell book for the local player where it stands, as the player room's character does.
// spellbook [PLAYER]
PLAYTEST_COMMAND("spellbook") {
    Player* chosen = words.AtEnd() ? &Script::LocalPlayer() : Roster::ActivePlayer(words.Int());
    if (!chosen) throw ScriptFailure("there is no such player");
    Player& player = *chosen;
    ScreenPausing<SpellBookUI>(player, false).Activate(&player, player.Position());
    Script::RunFrames(1);
}

// Opens the loadouts for the local player where it stands.
PLAYTEST_COMMAND("loadouts") {
    Player& player = Script::LocalPlayer();
    ScreenPausing<LoadoutUI>(player).Activate(&player, player.Position());
    Script::RunFrames(1);
}

// Opens the touch spell book for the local player where it stands.
PLAYTEST_COMMAND("touchbook") {
    Player& player = Script::LocalPlayer();
    ScreenPausing<SpellBookTouchUI>(player).Activate(&player, player.Position());
    Script::RunFrames(1);
}

// Opens the touch relic chest for the local player.
PLAYTEST_COMMAND("touchchest") {
    Player& player = Script::LocalPlayer();
    ScreenPausing<RelicChestTouchUI>(player).Activate(&player, player.Position().x, player.Position().y);
    Script::RunFrames(1);
}

// Opens the touch wardrobe for the local player.
PLAYTEST_COMMAND("touchwardrobe") {
    Player& player = Script::LocalPlayer();
    ScreenPausing<WardrobeTouchUI>(player).Activate(&player, player.Position());
    Script::RunFrames(1);
}

// chest-seek ID [N]: in the drawer that the relic chest has open, moves the cursor onto that relic with the arrow keys,
// as a player would, within N taps (48 by default); fails if the drawer does not list it.
PLAYTEST_COMMAND("chest-seek") {
    constexpr int framesPerTap = 18;  // Past the chest's delay between two moves.
    const std::string id = words.Word();
    const int patience = words.AtEnd() ? 48 : words.Int();
    Ref<RelicChestUI> chest;
    for (const Ref<RelicChestUI>& each : Scenes::FindComponents<RelicChestUI>()) {
        if (each->isActive && each->Focus() == RelicChestUI::RCFocus::SelectionPage) chest = each;
    }
    if (!chest) throw ScriptFailure("no relic chest has a drawer open");
    const std::vector<std::string>& listed = chest->Listing().at(chest->CurrentCategory()).idList;
    const auto found = std::ranges::find(listed, id);
    if (found == listed.end()) throw ScriptFailure("the open drawer does not list {}", id);
    const int target = static_cast<int>(found - listed.begin());
    constexpr int perPage = RelicChestUI::relicCountPerPage, columns = RelicChestUI::relicColCount;
    for (int tap = 0; tap < patience; ++tap) {
        const int page = chest->CurrentPage(), index = chest->CurrentSelectionIndex();
        if (page * perPage + index == target) return;
        const int targetPage = target / perPage, targetIndex = target % perPage;
        KeyCode key = KeyCode::RightArrow;
        if (targetPage < page) {
            key = KeyCode::LeftArrow;
        } else if (targetPage == page && targetIndex / columns != index / columns) {
            key = targetIndex / columns > index / columns ? KeyCode::DownArrow : KeyCode::UpArrow;
        } else if (targetPage == page && targetIndex < index) {
            key = KeyCode::LeftArrow;
        }
        InputFeed::SetKey(key, true);
        Script::RunFrames(1);
        InputFeed::SetKey(key, false);
        Script::RunFrames(framesPerTap);
        if (!chest) throw ScriptFailure("the relic chest closed");
    }
    throw ScriptFailure("the cursor did not reach {} in {} taps", id, patience);
}
