#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Entity;
class Fields;
class SceneObject;
class Template;

// A spinning blade of ice that flies out straight, stops short soon after its first hit, and comes back to
// `parentTrans` faster and faster, striking a level harder in pulses all the way. The ultimate's hovers where it
// turned before it comes home.
class IceBoomerang : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void ResetProjectile() override;

    // Where it comes back to, how it was cast, and which way its blade curls.
    void Init(SceneObject* givenTrans, bool isEmp, bool isUlt, bool givenArc);

    Ref<SceneObject> parentTrans;
    bool isEmpowered = false, isUltimate = false;
    bool positiveArc = false;  // Mirrored, spinning the other way.
    bool targetHit = false;
    // Grown when empowered, on the way back.
    Ref<SceneObject> atkTrans, trailTrans;

private:
    void TurnAbout();
    void SteerHome();
    void Pulse();
    void OnTargetHit(Entity* entity);

    // All of them share one spin sound at a time.
    static inline Stopwatch audioStopwatch{0.125f};

    float minSpeed = 0, maxSpeed = 1;
    Vec3 minRotationVec, maxRotationVec;
    Stopwatch retStopwatch{0.75f};  // It must be on its way back this long before it may end.
    Stopwatch atkStopwatch{0.125f};
    Stopwatch ultStopwatch{1.5f};
    bool atkActive = false;
    bool ultStarted = false, ultCompleted = false;
};
