// Relics that make their holder fragile: less health for more damage, or half the health won back kill by kill.

#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/skills/stat_data.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/net/net_message.h"
#include "engine/net/wire.h"
#include "game/roster.h"
#include "net/battle_server_manager.h"
#include "net/player_sync.h"
#include "player/player.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/switched_item.h"
#include "relics/inventory.h"
#include "relics/relic_registry.h"

struct AttackInfo;

NET_SENDS(TransportObject, SetHalfGlassKills, (int playerID, int kills));

// A curse: a fifth more damage for three tenths of the maximum health.
class GlassCannon : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "GlassCannon";

    GlassCannon() : SwitchedItem(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(damageMod, "+"); }

private:
    void SetModStatus(bool status) override {
        parentEntity->health->healthStat.Modify(healthMod, status);
        ModifySkillStat(damageMod, StatData::damageStr, status);
    }

    NumVarStatMod damageMod = Multiplicative(0.2f);
    NumVarStatMod healthMod = Multiplicative(-0.3f);
};

REGISTER_RELIC(GlassCannon);

// A curse: maximum health starts at half and every kill wins back a hundredth, until it stands half again above.
// The count is the instance's: taken again, it starts from half. On two devices the host counts the kills of either
// player and tells the guest, whose copies of the blows that fell a foe may not all name who struck.
class HalfGlass : public ModWithKills {
public:
    static constexpr std::string_view staticID = "HalfGlass";
    static constexpr float healthMin = -0.5f, healthMax = 0.5f, healthInc = 0.01f;
    static constexpr int mostKillsCounted = 100;

    HalfGlass() : ModWithKills(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(healthMod, healthMod->modValue < 0 ? "-" : "+"); }
    void SetExtraMods(bool status) override {
        currentCount = 0;
        Apply(status);
    }
    void HandleKillEvent(Entity*, AttackInfo&) override {
        if (!Inventory::JudgesSpending() || healthMod->modValue >= healthMax) return;
        ++currentCount;
        Apply(true);
        const Ref<TransportObject> self = BattleServerManager::Self();
        if (self && BattleServerManager::IsHost() && SetParentAsPlayer())
            Net::SetHalfGlassKills(self, parentPlayer->playerID, currentCount);
    }
    // The host's count.
    void TakeCount(int kills) {
        currentCount = kills;
        Apply(true);
    }

private:
    // 50 kills bring it back to the full maximum, 100 to the cap.
    void Apply(bool status) {
        healthMod->modValue = std::min(healthMax, healthMin + healthInc * static_cast<float>(currentCount));
        if (parentEntity && parentEntity->health) parentEntity->health->healthStat.Modify(healthMod, status);
    }

    NumVarStatMod healthMod = Multiplicative(healthMin);
    int currentCount = 0;
};

REGISTER_RELIC(HalfGlass);

// The host's count of the kills that a player's half glass has won back health for.
NET_REMOTE_CALL(TransportObject, SetHalfGlassKills, (int playerID, int kills)) {
    if (!BattleServerManager::IsClient()) return;
    if (playerID != 0 && playerID != 1) throw WireError("it names no player");
    if (kills < 0 || kills > HalfGlass::mostKillsCounted) throw WireError("it counts no kills that the relic takes");
    Player* player = Roster::ActivePlayer(playerID);
    if (!player || !player->inventory) return;
    if (auto* glass = dynamic_cast<HalfGlass*>(player->inventory->GetItem(HalfGlass::staticID).get()))
        glass->TakeCount(kills);
}
