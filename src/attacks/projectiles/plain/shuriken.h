#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"

class Fields;
class SceneObject;
class Template;

// A throwing star. Given a target, it steers for it for a while, and sharp turns cost it speed.
class Shuriken : public Projectile {
public:
    static const ::Template* Template();
    static const ::Template* LightningTemplate();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;

    bool TargetExists() const { return !homingCompleted && targetTrans; }

    Ref<SceneObject> targetTrans;
    float homingBias = 5;  // How hard it steers halfway through; at either end it is 1.
    float homingDuration = 0.75f;

protected:
    virtual void HandleSpeedUp();
    virtual void HandleHomingMovement();

    Stopwatch durationStopwatch;
    float baseMoveSpeed = 0;
    bool homingCompleted = false;
};
