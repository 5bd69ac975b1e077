// A relic that grows with every boss beaten unhurt.

#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "player/player.h"
#include "relics/bases/switched_item.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/inventory.h"
#include "relics/relic_registry.h"
#include "rooms/boss/boss_room.h"

// Holds one damage modifier that starts at zero, attaches it to the player's skills while the
// relic is on, and raises it in place when the boss room reports a perfect fight. Switching on
// also heals the player fully; switching off shows a notice instead.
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
    // Adds to the running value with no cap: three perfect fights give 0.3, shown as the bonus in
    // ExtraInfo.
    void OnBossPerfect() { damageMod->modValue += damagePerFight; }

    NumVarStatMod damageMod = Multiplicative(0);
};

REGISTER_RELIC(DamageUpWithBossPerfect);
