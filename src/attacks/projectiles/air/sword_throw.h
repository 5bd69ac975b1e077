#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "core/util/shared.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Fields;
class SceneObject;
class Template;

// A sword of wind that is thrown, straight or along one sweep to the side, turns where its flight ends and homes back
// to the hand that threw it, striking again on the way. An empowered one halts at the turn and splits: a pale copy
// flies home at once, and the sword itself follows after a pause with a harder hit.
class SwordThrowProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void UpdateCalculatedDamage(bool initDamageOverride) override;
    void ResetProjectile() override;

    // Where it comes home to; set by its thrower.
    Ref<SceneObject> parentTrans;
    bool isEmpowered = false;
    // A sweeping throw curves off to one side of its line and back onto it.
    bool useArc = false, positiveArc = false;
    float arcBias = 0.625f;
    // The pause of the split. A thrower of several swords may hand them one timer.
    Shared<Stopwatch> empoweredStopwatch = Shared<Stopwatch>::Make(0.25f);
    float dustInterval = 0.1f;

    static constexpr Color empShadowColor{0.6f, 0.6f, 0.6f, 0.8f};
    static constexpr Color empActualColor{1, 1, 1, 0.6f};

private:
    void InitArcVars();
    void Split();
    void Steer();

    bool empoweredEffectStarted = false, empoweredEffectFinished = false;
    Ref<SwordThrowProjectile> empoweredThrow;
    Stopwatch dustTimer{0.1f}, arcStopwatch{0.25f};
    Vec2 initMoveVector, lerpExtVector, rightBound, leftBound;
};
