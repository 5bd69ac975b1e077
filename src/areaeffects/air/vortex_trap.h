#pragma once

#include "attacks/attack_tools.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class Entity;
class Fields;
class ParticleSystem;
class Template;

// A whirl of wind on the floor. It arms in half a second, then catches the first creature that walks into it, strikes
// it and hurls a vacuum shot through it from a step above; caught or not, it is gone after three and a half seconds.
//
//     const auto trap = Spawning::MakeCopy<VortexTrap>(VortexTrap::Template(), nullptr, spot);
//     trap->SetSkillInfo(skillCategory, skillID, owner);
class VortexTrap : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override { spinAudio.Stop(); }

    // Its own hit takes level 3 of the row; the vacuum shot takes level 1.
    void SetSkillInfo(std::string_view category, std::string_view id, Entity* owner);

    float warmupTime = 0.5f;
    float lifeTime = 3.5f;
    bool alignVacuumToKBVec = false;  // The shot flies along the hit's push instead of at the victim.
    Vec2 spawnOffset{0, 1};

    Ref<Attack> attack;
    Ref<ParticleSystem> windPartSys, dustPartSys;
    bool warmupCompleted = false, targetHit = false;

private:
    void OnEntityHit(Entity* entity);
    void FireVacuumShot(Vec2 direction);
    void EndTrap();
    void SetColliderEnabled(bool enabled) const;

    std::string skillCategory, skillID;
    Ref<Entity> parentEntity;
    Stopwatch warmupStopwatch, lifeStopwatch;
    Vec2 currentPos;
    bool destroyQueued = false, halfWarmupShown = false;
    SoundLoop spinAudio{"WindVortexLoop"};
};
