#pragma once

#include "core/element_type.h"
#include "core/timers/timer_id.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"

struct AttackInfo;
class BaseEffect;
class Entity;
class StatData;

// A status effect that lasts for a while on an entity. This base deals damage in ticks, with the numbers of the skill
// table's entry for its id at its level; kinds without ticks derive from TimedDotEffect.
class DoTEffect {
public:
    DoTEffect(std::string_view skillCat, std::string_view skillID, int newSkillLevel, Entity* hurtEntity,
              Entity* attackerEntity, bool instant = true);
    DoTEffect(const DoTEffect&) = delete;
    virtual ~DoTEffect() = default;

    // Once a frame; true when the effect is over.
    virtual bool Update();
    // When it is first applied.
    virtual void Init() { InitDotVars(); }
    // Takes on the numbers of its level, and restarts its ticks. Also run when it is applied again.
    virtual void InitDotVars();
    // Undoes Init. It may be called more than once.
    virtual void CleanUp();
    // Makes sure of that many ticks or, for a timed kind, that many seconds; 0 means its own.
    virtual void Refresh(int hits = 0, float time = 0);
    // It is then over at its next Update.
    virtual void Stop();
    virtual void OnDamageTick() {}

    std::string ID;  // An entity bears one effect of each id.
    std::string category;
    int skillLevel;
    Ref<Entity> parentEntity;
    Ref<Entity> attackEntity;
    Shared<StatData> statData;
    Shared<AttackInfo> atkInfo;

    ElementType dotElement = ElementType::Neutral;
    bool isBuff = false;  // Buffs are not announced, and outlast most cures.
    bool applyInstantly;
    bool useInterval = true;
    float damageInterval = 0;  // For a timed kind, the whole duration.
    int hitCount = 0;
    int damageStopwatchID = noTimer;
    bool randomFacingDir = false;
    std::string sfxName;  // Played at each tick.

protected:
    enum class Anchor {
        Feet,     // At the target, with no parent.
        HurtBox,  // At its hurt box, under the target's own parent.
    };

    bool TargetIsAlive() const;
    // Some effects go easier on a player in versus mode.
    bool IsVersusAgainstPlayer() const;
    void BeginTicks(float delay, int count);
    void PlayAtTarget(std::string_view audioID, bool varyPitch = false) const;
    // A new visual from that template, bound to the target.
    Ref<BaseEffect> SpawnVisual(std::string_view templateId, Anchor anchor) const;
    static void EndVisual(Ref<BaseEffect>& shown);

    // CleanUp ends it.
    Ref<BaseEffect> visual;

private:
    void Tick();

    bool firstHit = true;
    bool baseShowDamageEffect = true;
};

// An effect that deals no damage: it holds until its time is up or its target dies.
class TimedDotEffect : public DoTEffect {
public:
    TimedDotEffect(std::string_view id, Entity* target, float duration, std::string_view skillCat = {}, int level = 0,
                   Entity* attacker = nullptr);

    bool Update() override;
    void InitDotVars() override {}

protected:
    bool IsOver() const;
};
