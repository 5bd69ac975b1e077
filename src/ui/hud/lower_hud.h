#pragma once

#include "engine/scene/scene_object.h"

class CooldownUI;
class Player;
class StockSkillUI;

// The panel at the foot of the screen, which the first player of this device claims.
class LowerHUD : public Component {
public:
    void Awake() override;
    void Update() override;

    void Claim(Player* newPlayer);
    void Release();
    void SetVisibleStatus(bool show) { Object().SetActive(show); }

    bool MenuAvailable() const;
    void SetEquipMenuAllowed(bool allowed) { equipMenuAllowed = allowed; }
    // Opens or closes the touch equipment panel.
    void IfActiveTouchMes();

    Ref<Player> player;
    Ref<CooldownUI> cooldownUI;
    Ref<StockSkillUI> stockSkill;
    bool equipMenuAllowed = true;

private:
    void HandleEquipMenu();
    void SkipTutorial();
};
