// A relic that grows with every boss beaten unhurt.

#include "relics/catalogue/relic_tools.h"
#include "relics/relic.h"
#include "rooms/boss/boss_room.h"

class DamageUpWithBossPerfect : public PlayerItem {
public:
    static constexpr std::string_view staticID = "DamageUpWithBossPerfect";

    DamageUpWithBossPerfect() : PlayerItem(staticID) { destroyOnDrop = true; }
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

private:
    static constexpr float damagePerFight = 0.1f;

    void SetModStatus(bool status) override {
        ModifySkillStat(damageMod, StatData::damageStr, status);
        BossRoomEventHandler::bossPerfectEventHandlers.Set(status, this, &DamageUpWithBossPerfect::OnBossPerfect);
        status ? HealFullyWithEffect(*parentPlayer) : parentPlayer->inventory->ShowNotice(*this, false);
    }
    void OnBossPerfect() { damageMod->modValue += damagePerFight; }

    NumVarStatMod damageMod = Multiplicative(0);
};

REGISTER_RELIC(DamageUpWithBossPerfect);
