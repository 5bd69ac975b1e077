// Relics that answer a status effect with a burst of its element: round a foe the holder has just afflicted, or round
// the holder when it is afflicted itself.

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/bursts/wind_burst.h"
#include "areaeffects/lightning/lightning_strikes.h"
#include "attacks/thrown/thrown_poison.h"
#include "core/combat/attack.h"
#include "core/combat/attack_info.h"
#include "core/combat/effect_kinds.h"
#include "core/combat/health.h"
#include "core/element_type.h"
#include "core/entity/entity.h"
#include "core/fsm/fsm.h"
#include "core/skills/skill_levels.h"
#include "core/spawning.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/event.h"
#include "engine/base/named_enum.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/strings.h"
#include "engine/base/vector.h"
#include "player/player.h"
#include "relics/item.h"
#include "relics/relic_registry.h"

namespace {

// Half of the statuses that the holder's hits start spread to everything round the foe, at most one burst in 0.25 s.
class AoEStatusEffects : public Item {
public:
    static constexpr std::string_view staticID = "AoEStatusEffects";
    static constexpr float activationChance = 0.5f, burstRadius = 3;

    AoEStatusEffects() : Item(staticID) {}
    std::string ExtraInfo() override { return PercentToStr(activationChance, "+"); }

    void Activate() override { SetStatus(true); }
    void Deactivate() override { SetStatus(false); }

private:
    void SetStatus(bool status) {
        if (!SetParentAsPlayer()) return;
        Health::globalDoTEventHandlers.Set(status, this, &AoEStatusEffects::OnDoTEvent);
    }
    void OnDoTEvent(AttackInfo& hit, ElementType element, Entity*, Entity* hurt) {
        // The event is global, so the skill category picks out the holder's own hits. Statuses
        // that arrive while the stopwatch runs are dropped without a roll.
        if (cdStopwatch.IsRunning() || !parentPlayer || hit.skillCategory != parentPlayer->skillCategory) return;
        // The bursts made below carry a skill ID that begins with staticID. Turning those away
        // here keeps a burst from setting off another burst on each foe it afflicts.
        if (!hurt || !hurt->dotManager || hit.skillID.starts_with(staticID) || hit.isStatusEffect) return;
        // A failed roll returns before the stopwatch starts, so the next status may roll at once.
        // Only a successful roll opens the 0.25 s pause.
        if (Random::Of(Purpose::Relics).Value() > activationChance) return;
        cdStopwatch.SetIsRunning(true);

        AttackInfo spread;
        spread.skillCategory = parentPlayer->skillCategory;
        spread.skillID = std::string(staticID) + std::string(EnumName(element));
        spread.skillLevel = 1;
        // The burst is there to pass on the status alone: no damage, no number, no camera shake
        // and no stun.
        spread.damage = 0;
        spread.showDamageNumber = false;
        spread.shakeCamera = false;
        spread.canHitStun = false;
        spread.sameAttackImmunityTime = 0.25f;
        // Taking the target names from the hit lets the burst strike the same kinds of target as
        // the hit did.
        spread.targetNames = hit.targetNames;
        spread.attackerPosition = hit.attackerPosition;
        spread.targetPosition = hit.targetPosition;
        spread.elementType = hit.elementType;
        spread.subElementType = hit.subElementType;
        spread.entity = &*parentPlayer;
        spread.gameObject = &parentPlayer->Object();

        const Vec2 at = hurt->HurtBoxPosition();
        // The element of the status picks the burst, not the element of the hit. Each case sets
        // its own chance to 1, so the status is certain to be tried, and copies the level or
        // duration from the hit so that it spreads at the same strength.
        switch (element) {
            case ElementType::Fire:
                spread.burnChance = 1;
                spread.burnLevel = hit.burnLevel;
                FlameBurst::CreateBurst(at, &*spread.Copy(), burstRadius, true);
                break;
            case ElementType::Water:
                // A foe already in a frozen state gives no burst, but the stopwatch has been
                // started by now, so the pause is spent all the same.
                if (Contains(hurt->fsm ? hurt->fsm->CurrentStateName() : "", "Frozen")) break;
                spread.freezeChance = 1;
                spread.freezeDuration = hit.freezeDuration;
                IceBurst::CreateBurst(at, &*spread.Copy(), burstRadius);
                break;
            case ElementType::Air:
                spread.slowChance = 1;
                spread.slowLevel = hit.slowLevel;
                WindBurst::CreateBurst(at, &*spread.Copy(), burstRadius);
                break;
            case ElementType::Lightning:
                spread.shockChance = 1;
                spread.shockLevel = hit.shockLevel;
                LightningBurst::CreateBurst(at, &*spread.Copy(), burstRadius);
                break;
            case ElementType::Earth: {
                spread.poisonChance = 1;
                spread.poisonLevel = hit.poisonLevel;
                currentPoisonBomb = Spawning::MakeCopy<PoisonBomb>(PoisonBomb::Template(), nullptr, at);
                if (!currentPoisonBomb) break;
                currentPoisonBomb->attackBox->SetAttackInfo(*spread.Copy());
                // The bomb spawns at its own target, and with no offset, flight time or delay it
                // goes off on the spot like the other bursts.
                currentPoisonBomb->targetPosition = at;
                currentPoisonBomb->randomOffset = 0;
                currentPoisonBomb->explosionDelay = 0;
                currentPoisonBomb->poisonDuration = 0.5f;
                currentPoisonBomb->attackRadius = burstRadius;
                currentPoisonBomb->useCastingCircle = false;
                currentPoisonBomb->poisonType = PoisonType::Green;
                currentPoisonBomb->baseFlightTime = 0;
                break;
            }
            default: break;
        }
    }

    Stopwatch cdStopwatch{0.25f};
    // Holds the latest bomb only; the next Earth burst overwrites it.
    Ref<PoisonBomb> currentPoisonBomb;
};

REGISTER_RELIC(AoEStatusEffects);

// The base of the relics that answer the statuses started or ended on their holder.
class DotEventItem : public Item {
public:
    using Item::Item;

    void Activate() override { SetEventHandlers(true); }
    void Deactivate() override { SetEventHandlers(false); }

protected:
    virtual void SetEventHandlers(bool status) {
        // A holder that is not a player, or has no dotManager, gets no handlers, and the relic
        // stays idle.
        if (!SetParentAsPlayer() || !parentPlayer->dotManager) return;
        // Each flag decides whether its handler is hooked when switching on. Switching off passes
        // false whatever the flags say, so both are dropped. OnDotApply and OnDotRemove are
        // virtual, so the handlers reach the derived class's override.
        parentPlayer->statusApplyEventHandlers.Set(status && activateOnApply, this, &DotEventItem::OnDotApply);
        parentPlayer->statusRemoveEventHandlers.Set(status && activateOnRemove, this, &DotEventItem::OnDotRemove);
    }
    virtual void OnDotApply(ElementType) {}
    virtual void OnDotRemove(ElementType) {}

    // A derived class sets these in its constructor, since they are read when the relic is
    // activated.
    bool activateOnApply = false, activateOnRemove = false;
};

// The level of the row that each element's burst strikes with.
SKILL_LEVELS(Level, fire, wind, earth, lightning, ice);
// The string matches BurstOnDotItem::staticID, the ID handed to each burst along with its level;
// keep the two the same.
READS_SKILL_LEVELS("BurstOnDotItem", Level);

// Each status started on the holder bursts out of it in its element, at most once in 3 s.
class BurstOnDotItem : public DotEventItem {
public:
    static constexpr std::string_view staticID = "BurstOnDotItem";
    static constexpr float burstRadius = 3;

    // Only the start of a status is answered; activateOnRemove stays false, so its end does
    // nothing.
    BurstOnDotItem() : DotEventItem(staticID) { activateOnApply = true; }

private:
    void OnDotApply(ElementType element) override {
        if (!parentPlayer || cdStopwatch.IsRunning()) return;
        // Started before the element is looked at, so one without a case below also uses up the 3
        // s.
        cdStopwatch.SetIsRunning(true);
        const Vec2 at = parentPlayer->HurtBoxPosition();
        const std::string& category = parentPlayer->skillCategory;
        switch (element) {
            case ElementType::Fire:
                FlameBurst::CreateBurst(at, category, staticID, Level::fire, burstRadius, true);
                break;
            case ElementType::Water: IceBurst::CreateBurst(at, category, staticID, Level::ice, burstRadius); break;
            case ElementType::Air: WindBurst::CreateBurst(at, category, staticID, Level::wind, burstRadius); break;
            case ElementType::Lightning:
                LightningBurst::CreateBurst(at, category, staticID, Level::lightning, burstRadius);
                break;
            case ElementType::Earth: EarthBurst::CreateBurst(at, category, staticID, Level::earth, burstRadius); break;
            default: break;
        }
    }

    Stopwatch cdStopwatch{3};
};

REGISTER_RELIC(BurstOnDotItem);

}  // namespace
