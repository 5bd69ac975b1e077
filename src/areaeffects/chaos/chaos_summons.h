#pragma once

#include "areaeffects/wards/ward.h"
#include "attacks/made_draws.h"
#include "core/entity/target_info.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

class Animator;
class Attack;
class Collider;
class Entity;
class Fields;
class MortalCoil;
class SpriteRenderer;
class TargetLine;
class Template;

// The ward of chaos. It arrives with a storm and a pillar, lobs a small cluster at the nearest enemy every 1.5 s, and
// its pulses leave what they strike taking more damage instead of weak to an element. It never takes the larger
// empowered size.
class ChaosWard : public Ward {
public:
    static const ::Template* Template();
    static constexpr float targetRange = 5.5f;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Who cast it, whom it must not aim at, and the skill of its storm and its clusters.
    void Init(SceneObject* playerObj, const ObjectList* summonList, std::string_view category, std::string_view id);

    Ref<SceneObject> parentObj;
    const ObjectList* parentSummonList = nullptr;
    std::string skillCat, skillID;
    MadeDraws draws;  // Where about its foe each cluster falls.
    TargetInfo currentInfo;

protected:
    void OnTargetHit(Entity* entity) override;

private:
    void RaiseStorm();
    void FireCluster(Vec2 target);

    Stopwatch atkStopwatch{1.5f};
};

// An orb of the final boss's grab: it aims for `targetTime` and then sends out a mortal coil, and goes once the coil
// is gone.
class ChaosCoilOrb : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // Takes back the coil, if it is out, and the orb.
    void StopCoil();

    std::string skillCategory, skillID;
    Ref<SceneObject> spriteTrans;
    Ref<TargetLine> targetLine;
    Vec2 targetVector = Vec2::Up;
    float targetTime = 1;
    Ref<SceneObject> parentObject;  // What the coil is tied to.
    float attackRange = 24;
    Vec2 lineStartPos;
    Ref<MortalCoil> currentMortalCoil;
    bool coilCreated = false, destroyQueued = false;
    // Handed on to the coil's line strike.
    Event<Entity*> chaosCoilHitHandlers;

private:
    void CreateCoil();
    void ForwardHit(Entity* entity) { chaosCoilHitHandlers(entity); }
    void Remove();

    int targetStopwatchID = noTimer;
};

// A sword of chaos that stands out of the floor, waits, and strikes `atkCount` times; every strike after the first
// is a level higher (two for the ultimate's).
class ChaosSwordSummon : public Component {
public:
    static const ::Template* Template();
    // Keeps the crackle of all the swords to one in a tenth of a second.
    static inline int audioStopwatchID = noTimer;

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void SetFlashAmount(float amount);
    void DestroySelf() { Object().DestroyNow(); }

    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<Collider> attackCol;
    Ref<SpriteRenderer> swordSprite;
    float delayTime = 0;
    int atkCount = 5;
    float atkInterval = 0.125f;
    bool delayCompleted = false, atkCompleted = false;
    bool firstAttack = true;
    bool isUltimate = false;

private:
    int delayStopwatchID = noTimer;
    int atkStopwatchID = noTimer;
};
