#pragma once

#include "core/fsm/fsm.h"
#include "core/fsm/state.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/layer.h"

class Attack;
class AudioSource;
class BoxCollider;
class Collider;
class Fields;
class ParticleEffect;
class SceneObject;
class TargetLine;
class Template;

// A beam weapon that its owner keeps between shots. Idle, it shows nothing; told to fire, it aims thin telegraph lines
// at its target for the charge, flashing at the end of it, and then fires a thick, flickering beam that grows to its
// range, turns towards its target at a limited speed and strikes once per hit interval, until the owner stops it. Three
// aim lines laid over each other draw it, and one box stretched along the first strikes.
//
//     laser->chargeTime = windUp;
//     laser->Activate(target);   // ... and laser->Deactivate() when the attack ends
class Laser : public Component {
public:
    static const ::Template* Template();

    class InactiveState;
    class ChargeState;
    class ShootState;

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    virtual void Activate(SceneObject* target);
    virtual void Activate(Vec3 point);
    virtual void Deactivate();
    virtual void SetTargetLineVars();
    virtual void InitTargetLines();
    void SetPassThroughTargets(bool enable);
    void InitAimVectors();
    void HandleAttackCollision(Collider& other);

    const std::string& StateName() const { return fsm->CurrentStateName(); }
    std::array<Ref<TargetLine>, 3> Lines() const { return {targetLine0, targetLine1, targetLine2}; }

    Shared<FSM> fsm;
    Ref<SceneObject> targetTransform;
    Vec3 targetVector;
    bool lockOn = false;
    float turnSpeed = 30;
    float maxRange = 30, timeTilMaxRange = 1;
    int rangeStopwatchID = noTimer;
    float chargeTime = 1, hitCooldownTime = 0.125f;
    bool attackCollisionOccurred = false;
    bool flashDuringCharge = false;
    float flashThreshold = 0.8f;
    bool flashStarted = false;
    std::optional<Stopwatch> flashTimer;
    Color flashColorOG, flashColorWhite{1, 1, 1, 0.75f}, curFlashColor{0, 0, 0, 0};
    bool flashRed = false;
    bool passThroughTargets = false, targetLineIgnoresEntities = false;
    LayerMask initialCollisionMask;
    std::string sortingLayerName = "Effect";
    float attackOriginOffset = 0, lineOriginOffset = 0, linecastOffset = 0, minAttackLen = 0.5f, atkVisualRatio = 1;
    Ref<ParticleEffect> impactEffect, shootEffect;
    std::string skillCategory, skillID;
    int skillLevel = 1;
    bool skillIsUltimate = false;

    Ref<TargetLine> targetLine0, targetLine1, targetLine2;
    float chargeThickness0 = 0.1f, chargeThickness1 = 0, chargeThickness2 = 0;
    float shootThickness0 = 0.6f, shootThickness1 = 0.35f, shootThickness2 = 0.15f;
    Color chargeColor0, chargeColor1, chargeColor2, shootColor0, shootColor1, shootColor2;
    Vec2 randomSizeRange0, randomSizeRange1, randomSizeRange2;

    Ref<SceneObject> attackTrans;
    Ref<Attack> attack;
    Ref<BoxCollider> attackCollider;

private:
    // The lines with their settings, in order.
    struct LineSettings {
        TargetLine* line;
        float chargeThickness, shootThickness;
        Color chargeColor, shootColor;
        Vec2 randomSizeRange;
    };
    std::array<LineSettings, 3> Settings() const;
    // Finds the lines and builds the machine, once the children have woken.
    void Prepare();
    void SetLineMasks(LayerMask mask) const;
    void SetLineColors(Color color) const;
    void UpdateTargetLines();
    void ShootUpdate();
    void ChargeUpdate(int chargeStopwatchID);

    bool prepared = false;
};

class Laser::InactiveState : public IState {
public:
    InactiveState(std::string name, FSM* fsm, Laser* laser) : IState(std::move(name), fsm, laser), parent(laser) {}
    void OnEnter() override;

    Laser* parent;
};

class Laser::ChargeState : public IState {
public:
    ChargeState(std::string name, FSM* fsm, Laser* laser) : IState(std::move(name), fsm, laser), parent(laser) {}
    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    Laser* parent;
    int chargeStopwatchID = noTimer;
};

class Laser::ShootState : public IState {
public:
    ShootState(std::string name, FSM* fsm, Laser* laser) : IState(std::move(name), fsm, laser), parent(laser) {}
    void OnEnter() override;
    void Update() override;
    void FixedUpdate() override;
    void OnExit() override;

    virtual void UpdateShootEffects();
    virtual void InitShootEffects();
    virtual void UpdateTargetLines();

    Laser* parent;
    Ref<AudioSource> beamAudio;
    int atkStopwatchID = noTimer;
    bool atkEnabled = false, targetCompleted = false;
};
