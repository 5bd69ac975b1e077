#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Arrow;
class Collider;
class Fields;
class ParticleSystem;
class SceneObject;
class Template;

// A spinning ball of wind. It forms where it is thrown, harmless, for `spawnDelay`; flies a short way; stops; and
// either fades at the end of its life or, struck by an arrow of its own thrower's same skill, bursts into a ring of
// twelve arrows of wind.
class WindArrowBall : public Projectile {
public:
    static const ::Template* Template();

    static constexpr int arrowCount = 12;

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void ResetProjectile() override;

    // It halts at its next frame.
    void StopBall();
    // Its spawn clip calls these: a flash of wind as it forms, and its spin once it is whole.
    void MidSpawn();
    void EndSpawn();

    float spawnDelay = 1;
    Ref<SceneObject> parentTransform;  // Where its arrows go, if set.
    Ref<ParticleSystem> spinEffect;

    bool isStopped = false;
    bool isSpinning = true;
    bool queueDetonate = false;
    bool spawnCompleted = false;
    Ref<Arrow> currentArrow;

protected:
    void HandleProjectileCollision(Collider& other) override;
    bool MeetsItsOwnSide() const override { return true; }

private:
    static constexpr float arrowSpeed = 18, arrowFlyTime = 0.25f;
    static constexpr int arrowLevel = 3;

    void CreateArrow(Vec2 direction);
    void SetHitColliderEnabled(bool enabled) const;

    Vec3 startRotation, targetRotation;
    float spinLerpValue = 0;
    Stopwatch spawnStopwatch{1};
};
