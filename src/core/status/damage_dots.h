#pragma once

#include "core/status/dot_effect.h"
#include "engine/base/ref.h"

class Entity;
class SceneObject;

// The status effects that deal damage. Each is made from the attacker's skill category, a level from 1 to 5, the target
// and the attacker.

class BurnDoTEffect : public DoTEffect {
public:
    static constexpr std::string_view burnStatusStr = "BurnStatus";

    BurnDoTEffect(std::string_view newCat, int newLvl, Entity* newEnt, Entity* atkEnt);
    void Init() override;
};

class PoisonDotEffect : public DoTEffect {
public:
    static constexpr std::string_view poisonStatusStr = "PoisonStatus";

    PoisonDotEffect(std::string_view newCat, int newLvl, Entity* newEnt, Entity* atkEnt);
    void Init() override;
    void InitDotVars() override;
};

class ShockDotEffect : public DoTEffect {
public:
    static constexpr std::string_view shockStatusStr = "ShockStatus";

    ShockDotEffect(std::string_view newCat, int newLvl, Entity* newEnt, Entity* atkEnt);
    void Init() override;
};

// Its first tick comes after a short fuse.
class ChaosDotEffect : public DoTEffect {
public:
    static constexpr std::string_view chaosStatusStr = "ChaosStatus";
    static constexpr float initDelay = 0.5f;

    ChaosDotEffect(std::string_view newCat, int newLvl, Entity* newEnt, Entity* atkEnt);
    void Init() override;
    void InitDotVars() override;
    void OnDamageTick() override;
    void CleanUp() override;

protected:
    Ref<SceneObject> currentTrans;  // Where its bursts show.
    Ref<SceneObject> marker;
};

// Ticks with the numbers of the tendril skill's own entry.
class CreepingTendrilDotEffect : public DoTEffect {
public:
    CreepingTendrilDotEffect(std::string_view skillCat, std::string_view skillID, int newSkillLevel,
                             Entity* parentEntity, Entity* attackEntity);
    void Init() override;
    void CleanUp() override;
};
