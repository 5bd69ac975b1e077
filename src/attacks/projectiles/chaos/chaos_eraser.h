#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "core/util/shared.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

struct AttackInfo;
class Enemy;
class Entity;
class Fields;
class ParticleEffect;
class ParticleSystem;
class SceneObject;
class Template;

// A rift of chaos that starts at rest, gathers speed along its way and latches onto the first creature it meets. It
// opens there and stops, and a new rift sets off 0.75 ahead, passing over the one caught, so that a cast runs through
// a whole line. An ordinary enemy is erased: taken out of the fight, drawn into the rift shrinking to nothing, and
// struck every 0.08 s until it dies. Anything else (a player, a mini boss or boss, a dummy, a pinata) is held: the rift
// rides on it and strikes it ten times.
class ChaosEraser : public Projectile {
public:
    static const ::Template* Template();
    // The wait between two crackles.
    static float EffectDelay();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void ResetProjectile() override;

    // Takes an enemy out of the fight where the rift stands.
    void NullifyEnemy(Enemy& givenEnemy);
    static void HandleEdgeCases(Enemy& givenEnemy);
    void CreateContinuation();
    void PlayEffects(int givenValue);

    bool useAltStart = false;     // A quick start, and a quarter larger.
    bool useDmgOverride = false;  // Its repeated hits ignore the target's modifiers.
    Ref<Entity> ignoreEntity;     // Never caught: the one that the rift before caught.

    bool targetHit = false, eraseMode = false, resetQueued = false, hitComplete = false;
    float hitInterval = 0.08f;
    int hitCount = 10;
    Ref<Entity> hitEntity;
    Shared<AttackInfo> hitAtkInfo;
    Ref<ParticleSystem> chaosEffect;

private:
    void OnTargetHit(Entity* givenEntity);

    int hitStopwatchID = noTimer;
    int effectStopwatchID = noTimer;
    Vec2 hitPosition;
    float originalMoveSpeed = 0;
    Stopwatch moveStopwatch{0.625f};
    bool moveSpeedReset = false;
    Stopwatch lerpStopwatch{0.5f};
    Ref<SceneObject> followTrans, hitTrans;
    Vec3 followOffset;
    Ref<ParticleEffect> chargeEffect;
    bool chargeEffectStarted = false;
};
