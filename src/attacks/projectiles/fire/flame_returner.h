#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Collider;
class SceneObject;
class Template;

// A flame that flies a loop: out on one side, round, and home to `parentTrans`. From the turn on it strikes a level
// higher and passes through walls.
class FlameReturner : public Projectile {
public:
    static const ::Template* Template();

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void HandleWallCollision(Collider& other) override;
    void ResetProjectile() override;

    Ref<SceneObject> parentTrans;
    bool isEmpowered = false;
    bool positiveArc = false;
    bool ignoreArc = false;  // It flies out straight.
    bool quickArc = false;   // A wall makes it turn for home sharply.
    // How much its course, the side and home each steer it.
    float moveBias = 0.75f, arcBias = 0.5f, returnBias = 0.25f;

private:
    void InitArcVars();
    void FlyArc();
    void TurnAbout();
    void SteerHome();
    void OnTargetHit(Collider&);

    Stopwatch arcStopwatch{0};
    Vec2 initMoveVector;
    float initMoveSpeed = 0, finalMoveSpeed = 0;
    bool arcSign = false;  // It is past the turn.
};
