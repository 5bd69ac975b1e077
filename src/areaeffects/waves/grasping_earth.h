#pragma once

#include "areaeffects/waves/wave.h"
#include "core/timers/timer_id.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
struct AttackInfo;
class Entity;
class Fields;
class FloorCrackEffect;
class Health;
class SceneObject;
class Template;

// A hand of stone that rises under its target, roots it and strikes it at a steady beat, ending with a last, harder
// blow. Whatever harms the held target wears the hand down too, and it lets go when it breaks. A target that cannot
// be held takes the last blow at once, doubled, with a burst of earth.
class GraspingEarth : public Component {
public:
    static const ::Template* Template();
    // From the hand to the target it holds: the target stands a little above it.
    static Vec3 SpawnOffset() { return {0, -0.25f, 0}; }

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The "Grab" clip calls these two.
    void ApplyFirstHit();
    void EmitDebris();

    void ApplyAtkInfo(const Shared<AttackInfo>& record);
    bool CheckTargetState() const;
    void Reset();
    void PlaySpawnEffects();
    void TargetTookDamage(AttackInfo& record, Entity* attacker);

    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<Health> health;
    Ref<Entity> targetEntity;
    bool isEmpowered = false;
    bool durationComplete = false, firstHit = true, finalHitApplied = false, isInstantFinal = false;
    float dmgInterval = 0.5f;
    int intervalCount = 5;

private:
    static inline std::unordered_map<int, GraspingEarth*> entityHitDict;

    void ReleaseTarget();

    Ref<Health> targetHealth;
    Ref<SceneObject> targetTrans;
    int entityInstID = 0;
    Shared<AttackInfo> rootAtkInfo, baseAtkInfo, firstAtkInfo, finalAtkInfo;
    int dmgStopwatchID = noTimer;
    std::string skillModID;
    Ref<FloorCrackEffect> floorCrack;
};

// A rift that runs along the floor to one chosen foe and raises a grasping hand of stone under it.
class GraspingEarthWave : public Wave {
public:
    static const ::Template* Template();

    void Start() override;

    void GrabTarget(Entity* entity);

    Ref<Entity> targetEntity;
    bool isEmpowered = false;
    bool targetHit = false;

protected:
    void ActivateWave() override;
};
