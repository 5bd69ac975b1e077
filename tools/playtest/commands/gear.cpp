// The arcana in reserve, and what the equipment menus show.

#include "game/game_controller.h"
#include "player/skills/skill_state.h"
#include "playtest/commands/lists.h"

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
