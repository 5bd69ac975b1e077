// Relics that cheat death: by surviving a killing blow, or by standing up again after it.

#include "core/combat/attack_info.h"
#include "core/combat/health.h"
#include "core/entity/entity.h"
#include "core/spawning.h"
#include "core/stats/stat_mod.h"
#include "core/stats/var_stat.h"
#include "core/timers/timer_service.h"
#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "game/level_route.h"
#include "game/roster.h"
#include "player/player.h"
#include "player/skills/skill_state.h"
#include "relics/bases/hook_items.h"
#include "relics/bases/resurrect_item.h"
#include "relics/inventory.h"
#include "relics/item_category.h"
#include "relics/relic_registry.h"

namespace {

// Whether this hit, its damage final, would kill a player who has nothing else to save it.
bool IsLethalForPlayer(const Entity* owner, const AttackInfo& hit) {
    // Player-versus-player play switches these rescues off. The cast yields null for a null owner
    // as well as for one that isn't a player, so it has to stand before owner->health is read.
    if (Roster::pvpOn() || !dynamic_cast<const Player*>(owner) || !owner->health) return false;
    const Health& health = *owner->health;
    // A player whom deathProof or guardNextAtk already protects doesn't count as dying, so a relic
    // that asks here isn't spent on a blow that something else will stop.
    if (health.deathProof.CurrentValue() || health.guardNextAtk) return false;
    // Health and shield are each compared with the whole damage, not added together. With 30
    // health and no shield, a hit of 30 is lethal and one of 29 is not; with a shield of 30 the
    // hit of 30 isn't lethal either.
    return hit.damage >= health.CurrentHealthValue() && health.CurrentShieldValue() < hit.damage;
}

// Survives one killing blow each floor, fills the signature meter, and then heals a little.
class DeathProofCrown : public OnTakeDamageItem {
public:
    static constexpr std::string_view staticID = "DeathProofCrown";

    DeathProofCrown() : OnTakeDamageItem(staticID) { activateOnEvent = true; }

    void Activate() override {
        if (!SetParentAsPlayer()) return;
        // itemHeld and parentID must be set before UpdateBar, which does nothing while the relic
        // isn't held and looks up readiness by parentID.
        itemHeld = true;
        parentID = parentPlayer->playerID;
        UpdateItemBar(ItemState::Disabled);
        UpdateBar();
        LevelRoute::levelLoadEventHandlers.Add(this, &DeathProofCrown::OnLevelLoad);
        OnTakeDamageItem::Activate();
    }
    // The entry in idReadyDict is left alone, so dropping the crown and taking it again on the
    // same floor doesn't bring a spent rescue back. Clearing itemHeld keeps a DeathProof routine
    // that is still waiting from drawing the item bar again.
    void Deactivate() override {
        if (itemHeld && parentEntity) parentEntity->health->deathProof.RemoveMod(deathProofMod);
        RemoveFromItemBar();
        itemHeld = false;
        LevelRoute::levelLoadEventHandlers.Remove(this, &DeathProofCrown::OnLevelLoad);
        OnTakeDamageItem::Deactivate();
    }

    void OnTakeDamageEvent(AttackInfo& hit, Entity*) override {
        if (!IsLethalForPlayer(parentEntity, hit) || !ItemReady()) return;
        StartRoutine(DeathProof(parentPlayer));
        parentPlayer->SetOverdriveProgress(parentPlayer->OverdriveProgress() + 999);
    }

private:
    static constexpr float activeTime = 3.5f, finalHealPercentage = 0.05f;
    // By player: whether the crown may still save that player on this floor.
    static inline std::map<int, bool> idReadyDict;

    // A player without an entry counts as ready. An entry is written when the crown is spent, so
    // emptying the map is enough to rearm it.
    bool ItemReady() const {
        const auto found = idReadyDict.find(parentID);
        return found == idReadyDict.end() || found->second;
    }

    // Protects the player for activeTime and then heals. The player is passed as a Ref and tested
    // again after the wait, because the object may be gone by then.
    Routine DeathProof(Ref<Player> player) {
        if (!player) co_return;
        activeStopwatch = TimerService::Begin(activeTime);
        // Spent as soon as the rescue begins and not when it ends, so a second lethal blow during
        // or after the 3.5 seconds finds ItemReady false until the next level load.
        idReadyDict[parentID] = false;
        UpdateBar();
        if (itemHeld) player->health->deathProof.AddMod(deathProofMod);
        while (!TimerService::Check(activeStopwatch)) co_await NextFrame();
        if (!player) co_return;
        UpdateBar();
        player->health->deathProof.RemoveMod(deathProofMod);
        // The maximum is read after the wait, so a change to it during the protection counts. The
        // heal rounds up: a maximum of 525 gives 26.25, which restores 27.
        const float maxHealth = player->health->healthStat.ModifiedValue();
        player->health->RestoreHealth(Math::CeilToInt(maxHealth * finalHealPercentage));
    }

    void UpdateBar() {
        if (!itemHeld) return;
        // A running rescue outranks readiness. By then the crown is already marked as spent, and
        // without this order the bar would show Disabled while the protection lasts.
        const bool active = !TimerService::Check(activeStopwatch);
        UpdateItemBar(active ? ItemState::Active : ItemReady() ? ItemState::Ready : ItemState::Disabled);
    }
    // The map is shared by all crowns, and this empties it for every player at once. A second
    // crown that does the same clears an empty map, so the order of the handlers doesn't matter.
    void OnLevelLoad() {
        idReadyDict.clear();
        UpdateBar();
    }

    BoolVarStatMod deathProofMod{staticID, true, 10};
    int activeStopwatch = noTimer;
    int parentID = -1;
    bool itemHeld = false;
};

REGISTER_RELIC(DeathProofCrown);

// May survive a killing blow; each time it does, its chance halves.
class IgnoreDeathChance : public OnTakeDamageItem {
public:
    static constexpr std::string_view staticID = "IgnoreDeathChance";

    IgnoreDeathChance() : OnTakeDamageItem(staticID) { activateOnEvent = true; }

    std::string ExtraInfo() override { return PercentToStr(ignoreChance, "+"); }
    void SetHandlers(bool status) override {
        if (!SetParentAsPlayer()) return;
        if (!status) {
            // itemHeld still has its old value here, which tells whether the relic was held until
            // now; it must not be overwritten before this test.
            if (itemHeld) parentEntity->health->deathProof.RemoveMod(deathProofMod);
            RemoveFromItemBar();
        }
        itemHeld = status;
        OnTakeDamageItem::SetHandlers(status);
        if (status) UpdateBar();
    }

    void OnTakeDamageEvent(AttackInfo& hit, Entity*) override {
        // While the stopwatch of an earlier rescue runs, further blows neither roll nor halve the
        // chance: one success covers the whole 2.5 seconds.
        if (!IsLethalForPlayer(parentEntity, hit) || !TimerService::Check(activeStopwatch)) return;
        // The host decides the health, so it alone rolls, and the chance halves there alone.
        if (!Inventory::JudgesSpending() || !(Random::Of(Purpose::Relics).Value() < ignoreChance)) return;
        // Reached after a successful roll, so a failed one leaves the chance as it was. Starting
        // at 1, the chance stands at 0.5, 0.25 and 0.125 after one, two and three rescues. It
        // belongs to this relic object, not to the player.
        ignoreChance /= 2;
        StartRoutine(DeathProof(parentPlayer));
    }

private:
    static constexpr float activeTime = 2.5f;

    Routine DeathProof(Ref<Player> player) {
        // The stopwatch must start before UpdateBar, which derives Active or Ready from it. The
        // second UpdateBar, after the wait, finds the time elapsed and shows Ready.
        activeStopwatch = TimerService::Begin(activeTime);
        UpdateBar();
        if (player) player->health->deathProof.AddMod(deathProofMod);
        while (!TimerService::Check(activeStopwatch)) co_await NextFrame();
        UpdateBar();
        if (player) player->health->deathProof.RemoveMod(deathProofMod);
    }

    void UpdateBar() {
        if (itemHeld) UpdateItemBar(TimerService::Check(activeStopwatch) ? ItemState::Ready : ItemState::Active);
    }

    BoolVarStatMod deathProofMod{staticID, true, 10};
    float ignoreChance = 1;
    int activeStopwatch = noTimer;
    bool itemHeld = false;
};

REGISTER_RELIC(IgnoreDeathChance);

// Brings its player back as often as it has arcana to give for it: the reserve and every standard one.
class ResurrectArcanaLoss : public ResurrectItem {
public:
    static constexpr std::string_view staticID = "ResurrectArcanaLoss";

    ResurrectArcanaLoss() : ResurrectItem(staticID) { priority = 10; }

    bool IsAvailable() override {
        if (!SetParentAsPlayer()) return false;
        const int count = static_cast<int>(Forfeits().size());
        if (count == 0) return false;
        // Asking for availability also sets the health for the return, so the count must be taken
        // before HandleReset removes the arcana. The extra one keeps the last return from being
        // too small: three arcana give 0.05 * 4 = 0.2, a single one gives 0.1.
        resHealthValue = healthPerSkill * static_cast<float>(count + 1);
        return true;
    }
    void HandleReset() override {
        if (!SetParentAsPlayer()) return;
        // Forfeits returns a list of its own, so removing skills from the player inside the loop
        // doesn't disturb the iteration.
        for (const Ref<Player::SkillState>& skill : Forfeits()) parentPlayer->RemoveSkill(skill.Get());
    }

private:
    static constexpr float healthPerSkill = 0.05f;

    // The reserve first, then the slots in order.
    std::vector<Ref<Player::SkillState>> Forfeits() const {
        std::vector<Ref<Player::SkillState>> skills;
        // The reserve is taken whatever its kind. The tests for basic, dash and signature apply to
        // the slots alone, where empty ones are skipped too.
        if (parentPlayer->stockSkill) skills.push_back(parentPlayer->stockSkill);
        for (const Ref<Player::SkillState>& skill : parentPlayer->assignedSkills) {
            if (skill && !skill->isBasic && !skill->isDash && !skill->isSignature) skills.push_back(skill);
        }
        return skills;
    }
};

REGISTER_RELIC(ResurrectArcanaLoss);

// Halves its holder's health at once, and later brings the holder back once with a quarter of it.
class ResurrectRing : public ResurrectItem {
public:
    static constexpr std::string_view staticID = "ResurrectRing";

    ResurrectRing() : ResurrectItem(staticID) {}

    void Activate() override {
        if (!parentEntity || !parentEntity->health) return;
        Health& health = *parentEntity->health;
        // Rounding up keeps a living holder alive: 51 health becomes 26, and 1 stays 1.
        health.SetCurrentHealthValue(Math::CeilToInt(static_cast<float>(health.CurrentHealthValue()) * 0.5f));
        // The halving is already done above. This attack names the relic as its source and hides
        // the number; its damage is left at the default.
        AttackInfo toll;
        toll.skillID = ID;
        toll.showDamageNumber = false;
        health.TakeDamage(toll, nullptr, true);
        visualObject = Spawning::MakeCopy(Template::Find("Items/ResurrectRing"), &parentEntity->Object(),
                                          parentEntity->Position() + Vec2(0, 2));
    }
    void Deactivate() override {
        // Null when Activate returned early for want of an entity or its health.
        if (visualObject) visualObject->Destroy();
    }

private:
    Ref<SceneObject> visualObject;
};

REGISTER_RELIC(ResurrectRing);

}  // namespace
