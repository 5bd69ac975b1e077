#pragma once

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class SceneObject;
class Template;

// The flame archer's boomerang. Thrown sideways, it gathers speed as it curves in on a spot, and then comes home.
class FireBoomerang : public Projectile {
public:
    static const ::Template* Template();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void ResetProjectile() override;
    void ForceProjectileToReturn() override { ResetProjectile(); }

    Ref<SceneObject> parentTrans;  // What it returns to.
    Vec2 targetLocation;
    float homingBias = 5;
    float moveSpeedLerpTime = 1;
    float baseMoveSpeed = 8;

protected:
    void OnBoomerangReturn() override;

private:
    int speedStopwatchID = noTimer;
    float originalMoveSpeed = 0;
    SoundLoop spinAudio{"FireSpinLoop"};
};
