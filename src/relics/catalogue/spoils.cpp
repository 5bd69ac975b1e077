// Relics that bring in more gold, platinum and health.

#include "enemies/uniques/pinata.h"
#include "fx/markers/emote_emitter.h"
#include "game/game_controller.h"
#include "level/level.h"
#include "level/minimap/minimap_section.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/loot/loot_manager.h"
#include "relics/relic.h"

namespace {

// A modifier on a stat of the whole game. It counts once, and stays while anyone holds the relic.
class LootModItem : public SwitchedItem {
protected:
    LootModItem(std::string_view id, NumVarStat& stat, float share)
        : SwitchedItem(id), mod(Multiplicative(share)), stat(stat) {}

    NumVarStatMod mod;

private:
    void SetModStatus(bool status) override {
        if (status || !PartnerHoldsOne()) stat.Modify(mod, status);
    }
    bool PartnerHoldsOne() const {
        return std::ranges::any_of(GameController::LivePlayers(), [&](Player* player) {
            return player != parentEntity && std::ranges::any_of(RelicsAndMembers(*player->inventory),
                                                                 [&](const auto& relic) { return relic->ID == ID; });
        });
    }

    NumVarStat& stat;
};

}  // namespace

class GoldUp : public LootModItem {
public:
    static constexpr std::string_view staticID = "GoldUp";

    GoldUp() : LootModItem(staticID, LootManager::globalGoldModifier, 0.15f) {}
    std::string ExtraInfo() override { return PercentToStr(mod, "+"); }
};

REGISTER_RELIC(GoldUp);

class HealDropBoostItem : public LootModItem {
public:
    static constexpr std::string_view staticID = "HealDropBoostItem";

    HealDropBoostItem() : LootModItem(staticID, LootManager::maxHealthDropStat, 0.5f) {}
};

REGISTER_RELIC(HealDropBoostItem);

// Exploring turns up platinum.
class PlatFinderItem : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "PlatFinderItem";

    PlatFinderItem() : SwitchedItem(staticID) {}

private:
    static constexpr float findChance = 0.02f;

    void SetModStatus(bool status) override {
        MinimapSection::minimapRevealEventHandlers.Set(status, this, &PlatFinderItem::OnReveal);
    }
    void OnReveal(bool byPlayer) {
        if (Level::isBossRushMode || !byPlayer || !parentEntity || Random::Value() > findChance) return;
        const Vec2 position = parentEntity->Position();
        LootManager::DropPlat(position, 1);
        if (SetParentAsPlayer() && parentPlayer->emoteEmitter)
            parentPlayer->emoteEmitter->Emit(EmoteType::Alert, {.position = position + Vec2(0, 1)});
    }
};

REGISTER_RELIC(PlatFinderItem);

class HealOnCrit : public SwitchedItem {
public:
    static constexpr std::string_view staticID = "HealOnCrit";

    HealOnCrit() : SwitchedItem(staticID) {}

private:
    void SetModStatus(bool status) override { Attack::globalCritEventHandlers.Set(status, this, &HealOnCrit::OnCrit); }
    void OnCrit(AttackInfo& hit, Entity*, Entity* target) {
        if (hit.skillCategory != parentSkillCategory) return;
        if (target && target->health && target->health->destructibleEntity) return;
        if (dynamic_cast<Pinata*>(target)) return;  // It heals itself, so it could be farmed.
        if (IsAliveAndWell(parentEntity)) parentEntity->health->RestoreHealth(1);
    }
};

REGISTER_RELIC(HealOnCrit);
