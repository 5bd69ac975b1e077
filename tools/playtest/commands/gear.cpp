// The arcana in reserve, and what the equipment menus show.

#include "engine/scene/template.h"
#include "game/game_controller.h"
#include "player/skills/skill_state.h"
#include "playtest/commands/lists.h"
#include "ui/room/relic_chest_touch.h"
#include "ui/room/wardrobe_touch.h"
#include "ui/spellbook/loadout_ui.h"
#include "ui/spellbook/spell_book_touch.h"
#include "ui/spellbook/spell_book_ui.h"

// reserve ID; the id "" empties it.
PLAYTEST_COMMAND("reserve") {
    Player& player = Script::LocalPlayer();
    const std::string id = words.Word();
    const Ref<Player::SkillState> skill = player.GetSkill(id);
    if (!skill && !id.empty()) throw ScriptFailure("there is no arcana {}", id);
    if (skill && skill->SetSkillSlot() >= 0) player.AssignSkillSlot(skill->skillSlot, "");
    player.stockSkill = skill;
    player.RefreshCooldownEntries();
}

PLAYTEST_STATE("3 reserves") {
    Data& reserves = state.Set("reserves", Data::List());
    for (Player* player : GameController::LivePlayers())
        reserves.Add(player->stockSkill ? player->stockSkill->skillID : std::string());
}

// Opens the spell book for the local player where it stands, as the player room's character does.
PLAYTEST_COMMAND("spellbook") {
    Player& player = Script::LocalPlayer();
    static Ref<SpellBookUI> book;
    if (!book) {
        book = Instantiate<SpellBookUI>(SpellBookUI::Template());
        book->Object().SurviveLoads();
    }
    player.fsm->ChangeState("Paused");
    book->Activate(&player, player.Position());
    Script::RunFrames(1);
}

// Opens the loadouts for the local player where it stands.
PLAYTEST_COMMAND("loadouts") {
    Player& player = Script::LocalPlayer();
    static Ref<LoadoutUI> menu;
    if (!menu) {
        menu = Instantiate<LoadoutUI>(LoadoutUI::Template());
        menu->Object().SurviveLoads();
        Script::RunFrames(1);
    }
    player.fsm->ChangeState("Paused");
    menu->Activate(&player, player.Position());
    Script::RunFrames(1);
}

// Opens the touch spell book for the local player where it stands.
PLAYTEST_COMMAND("touchbook") {
    Player& player = Script::LocalPlayer();
    static Ref<SpellBookTouchUI> book;
    if (!book) {
        book = Instantiate<SpellBookTouchUI>(SpellBookTouchUI::Template());
        book->Object().SurviveLoads();
        Script::RunFrames(1);
    }
    player.fsm->ChangeState("Paused");
    book->Activate(&player, player.Position());
    Script::RunFrames(1);
}

// Opens the touch relic chest for the local player.
PLAYTEST_COMMAND("touchchest") {
    Player& player = Script::LocalPlayer();
    static Ref<RelicChestTouchUI> chest;
    if (!chest) {
        chest = Instantiate<RelicChestTouchUI>(RelicChestTouchUI::Template());
        chest->Object().SurviveLoads();
        Script::RunFrames(1);
    }
    player.fsm->ChangeState("Paused");
    chest->Activate(&player, player.Position().x, player.Position().y);
    Script::RunFrames(1);
}

// Opens the touch wardrobe for the local player.
PLAYTEST_COMMAND("touchwardrobe") {
    Player& player = Script::LocalPlayer();
    static Ref<WardrobeTouchUI> wardrobe;
    if (!wardrobe) {
        wardrobe = Instantiate<WardrobeTouchUI>(WardrobeTouchUI::Template());
        wardrobe->Object().SurviveLoads();
        Script::RunFrames(1);
    }
    player.fsm->ChangeState("Paused");
    wardrobe->Activate(&player, player.Position());
    Script::RunFrames(1);
}
