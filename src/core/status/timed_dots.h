#pragma once

#include "core/element_type.h"
#include "core/stats/stat_mod.h"
#include "core/status/dot_effect.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"

class BaseEffect;
class Entity;

// The status effects that change their target for a while and deal no damage.

// Slows walking and dashing, and the animation too while the target is on the move.
class SlowDotEffect : public TimedDotEffect {
public:
    static constexpr std::string_view slowStatusStr = "SlowStatus";

    SlowDotEffect(std::string_view newCat, int newLvl, Entity* newEnt, Entity* atkEnt);
    bool Update() override;
    void Init() override;
    void InitDotVars() override { SetSlowValues(skillLevel); }
    void Refresh(int hits = 0, float time = 0) override;
    void CleanUp() override;

protected:
    static constexpr int modPriority = 7;

    SlowDotEffect(Entity* target, float duration, NumVarStatMod mod);
    virtual void SetSlowValues(int givenLevel);
    virtual void CreateEffectObject();
    virtual void PlayAudio() const { PlayAtTarget("SlowEffect"); }

    NumVarStatMod slowMod;

private:
    void SlowAnimation(bool status);
    // A buff leaves dashes alone.
    void ToggleMovementMods(bool status);

    bool animationIsSlowed = false;
};

// The scales' change of speed by a share: a slow, or a buff to walking. It takes the slow's place, at level 0.
class BabylonScalesDotEffect : public SlowDotEffect {
public:
    BabylonScalesDotEffect(Entity* newEnt, float newDuration, float newValue, bool newIsBuff);

private:
    void SetSlowValues(int) override {}
    void CreateEffectObject() override;
    void PlayAudio() const override;
};

// Holds the target in place.
class RootDotEffect : public TimedDotEffect {
public:
    static constexpr std::string_view dotStr = "RootStatus";
    static constexpr std::string_view rootModID = "RootDot";

    RootDotEffect(std::string_view skillCat, std::string_view skillID, int newSkillLevel, Entity* parentEntity,
                  Entity* attackEntity, float duration = 2);
    void Init() override;
    void CleanUp() override;

    // Stops an entity from moving, from being pushed, or both. Skills that hold a target use it with ids of their own.
    static void ToggleMovementMods(Entity* givenEntity, bool status, bool setMovement = true, bool setKnockback = true,
                                   std::string_view modID = rootModID);

private:
    bool rootApplied = false;
};

// The target takes more damage, by a share.
class DamageTakenDotEffect : public TimedDotEffect {
public:
    DamageTakenDotEffect(Entity* givenEntity, float givenMultiplier, float givenDuration);
    void Init() override { ToggleMod(true); }
    void CleanUp() override { ToggleMod(false); }

private:
    void ToggleMod(bool status);

    NumVarStatMod damageMod;
};

// The same, from one element.
class ElementalWeaknessDotEffect : public TimedDotEffect {
public:
    ElementalWeaknessDotEffect(Entity* givenEntity, ElementType givenElement, float givenMultiplier,
                               float givenDuration);
    void Init() override { ToggleMod(true); }
    void CleanUp() override { ToggleMod(false); }

private:
    void ToggleMod(bool status);

    ElementType element;
    NumVarStatMod elementMod;
};

// Only shows that the target's skills are locked; whoever locks them starts their cooldowns.
class SkillLockDotEffect : public TimedDotEffect {
public:
    SkillLockDotEffect(Entity* targetEntity, float givenDuration) : TimedDotEffect({}, targetEntity, givenDuration) {}
    void Init() override;
};

// Turns an enemy to the players' side; with buffs it is also faster, and has its skills ready.
class MindControlCloudDotEffect : public TimedDotEffect {
public:
    static constexpr std::string_view mindControlStr = "MindControlStatus";

    MindControlCloudDotEffect(Entity* givenEnt, float givenDuration, bool useBuffs = false);
    bool Update() override;
    void Init() override;
    void CleanUp() override;
    // Runs its own duration again, whatever the new one's.
    void Refresh(int hits = 0, float time = 0) override;

private:
    void SetControlled(bool status);

    bool applyBuffs;
    Stopwatch checkStopwatch{0.5f};
    NumVarStatMod speedMod{mindControlStr, 0.2f, varStatDefaultPriority, VarStatModType::Multiplicative};
    Ref<BaseEffect> buffVisual;
};
