// Relics that answer the hits that cost their holder health: paper that hardens over the run, and a moment in which
// nothing lands.

#include <map>

#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_service.h"
#include "engine/base/ref.h"
#include "engine/scene/routine.h"
#include "player/player.h"
#include "relics/bases/hook_items.h"
#include "relics/catalogue/relic_tools.h"
#include "relics/catalogue/run_tally.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"

namespace {

// Armour of 2 %, and 0.01 % more for every point of damage taken this run, counted up to 1000; kept per player until
// the run is reset.
class PaperDefense : public OnTakeDamageItem {
public:
    static constexpr std::string_view staticID = "PaperDefense";
    static constexpr float baseArmorValue = 0.02f, armorPerDamage = 0.0001f, maxDamageValue = 1000;

    PaperDefense() : OnTakeDamageItem(staticID) { activateOnActual = true; }
    std::string ExtraInfo() override { return PercentToStr(armorMod, "+"); }

    void SetHandlers(bool status) override {
        OnTakeDamageItem::SetHandlers(status);
        if (!SetParentAsPlayer()) return;
        parentID = parentPlayer->playerID;
        Apply(status, 0);
    }
    void OnTakeDamageActual(AttackInfo& hit, Entity*) override {
        if (!parentPlayer || hit.damage < 1 || StoredDamage() >= maxDamageValue) return;
        Apply(true, static_cast<float>(hit.damage));
    }

private:
    float StoredDamage() const { return damageByPlayer.Of(parentID); }
    void Apply(bool status, float damage) {
        if (status) {
            const float stored = std::min(StoredDamage() + damage, maxDamageValue);
            damageByPlayer[parentID] = stored;
            armorMod->modValue = armorPerDamage * stored + baseArmorValue;
        }
        parentPlayer->health->armorStat.Modify(armorMod, status);
    }

    NumVarStatMod armorMod = Additive(baseArmorValue);
    int parentID = -1;
    RunTally<PaperDefense> damageByPlayer;
};

REGISTER_RELIC(PaperDefense);

// A blow that costs health makes every attack miss for 2.5 s; then it rests for 30 s from that blow. The rest belongs
// to the player, so dropping the relic and taking it again does not cut it short.
class EvadeUpOnHurt : public OnTakeDamageItem {
public:
    static constexpr std::string_view staticID = "EvadeUpOnHurt";
    static constexpr float cdTime = 30, buffTime = 2.5f;

    EvadeUpOnHurt() : OnTakeDamageItem(staticID) { activateOnActual = true; }

    void Activate() override {
        OnTakeDamageItem::Activate();
        if (!SetParentAsPlayer()) return;
        parentID = parentPlayer->playerID;
        idCDDict.try_emplace(parentID, -1);
        UpdateItemBar(CDReady() ? ItemState::Ready : ItemState::Disabled);
    }
    void Deactivate() override {
        OnTakeDamageItem::Deactivate();
        if (parentEntity) parentEntity->health->evadeStat.RemoveMod(evadeMod);
        RemoveFromItemBar();
    }
    void OnTakeDamageActual(AttackInfo&, Entity*) override {
        if (!CDReady() || !parentEntity) return;
        StartRoutine(Cooldown(parentID));
        StartRoutine(Buff());
    }

private:
    static inline std::map<int, int> idCDDict;  // Player ID to the timer of that player's rest.

    bool CDReady() const {
        const auto found = idCDDict.find(parentID);
        return found != idCDDict.end() && TimerService::Check(found->second);
    }
    Routine Cooldown(int player) {
        const int timer = idCDDict[player] = TimerService::Begin(cdTime);
        while (!TimerService::Check(timer)) co_await NextFrame();
        UpdateItemBar(ItemState::Ready);
    }
    Routine Buff() {
        const Ref<Entity> holder = parentEntity;
        holder->health->evadeStat.AddMod(evadeMod);
        UpdateItemBar(ItemState::Active);
        durationStopwatch.SetIsRunning(true);
        co_await WhileRunning(durationStopwatch);
        if (holder && holder == parentEntity) holder->health->evadeStat.RemoveMod(evadeMod);
        UpdateItemBar(ItemState::Disabled);
    }

    NumVarStatMod evadeMod{ID, 1, 0, VarStatModType::Override};
    Stopwatch durationStopwatch{buffTime};
    int parentID = -1;
};

REGISTER_RELIC(EvadeUpOnHurt);

}  // namespace
