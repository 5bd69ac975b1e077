#include "ui/hud/lower_hud.h"

#include "engine/base/log.h"
#include "input/player_input.h"
#include "player/player.h"
#include "services/widgets/my_button.h"
#include "ui/hud/cooldown_bar.h"
#include "ui/hud/game_ui.h"

REGISTER_COMPONENT(LowerHUD);

void LowerHUD::Awake() {
    cooldownUI = Find<CooldownUI>("CooldownUI");
    cooldownUI->stockSkill = stockSkill = Find<StockSkillUI>("StockSkill");
    Release();
}

void LowerHUD::Claim(Player* newPlayer) {
    player = newPlayer;
    SetVisibleStatus(true);
    stockSkill->Claim(player);
    cooldownUI->Claim(player);
}

void LowerHUD::Release() {
    player = nullptr;
    cooldownUI->Release();
    stockSkill->Release();
    SetVisibleStatus(false);
}

void LowerHUD::Update() {
    if (!player || !player->inputDevice) return;
    HandleEquipMenu();
    SkipTutorial();
}

bool LowerHUD::MenuAvailable() const {
    if (!player || !player->Enabled()) return false;
    const std::string& state = player->fsm->CurrentStateName();
    return state == "Idle" || state == "Run" || state == "Paused";
}

void LowerHUD::HandleEquipMenu() {
    if (equipMenuAllowed && MenuAvailable() && player->inputDevice->GetButtonDown("EquipMenu"))
        NotBuiltYet("EquipMenu");
}

void LowerHUD::IfActiveTouchMes() {
    if (equipMenuAllowed && MenuAvailable()) NotBuiltYet("TouchEquipMenu");
}

// The map button stands in for a touch of the skip button.
void LowerHUD::SkipTutorial() {
    const Ref<MyButton> skip = GameUI::Instance()->btnBack;
    if (skip->Object().IsActive() && player->inputDevice->GetButtonDown("Map")) skip->OnPointerDownEvent();
}
