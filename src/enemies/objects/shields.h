#pragma once

#include <cstdint>

#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class Animator;
class Attack;
class AudioSource;
class CircleCollider;
class Collider;
class Enemy;
class Entity;
class Health;
class IcicleFormEffect;
class NegateProjectiles;
class SceneObject;
class SpriteRenderer;
class Template;

// Shields that a skill or relic puts on an actor. Each follows `followTrans` and ends by itself. Its creator sets its
// fields before its first frame.

// A bubble that sends hostile projectiles back.
class ReflectShield : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    // Hides it, and lets projectiles pass, without ending it.
    void SetActiveStatus(bool status);
    // Breaks it.
    void Reset();

    Ref<SceneObject> followTrans;
    Ref<SceneObject> parentObject;  // Whose projectiles pass.
    Ref<Entity> parentEntity;       // With whose death it breaks.
    std::string skillCategory;
    float shieldScale = 1;
    float reflectDamageModifier = 1;

    bool useDuration = false;
    float duration = 0;
    bool useReflectCount = false;
    int availableReflectCount = 5;
    bool useRefreshTimer = false;  // Once broken, it comes back.
    float refreshTime = 5;

    Ref<NegateProjectiles> reflectScript;
    uint32_t sideGroup = 0;        // Of the shots of its own side, once one has been met.
    bool spawnAnimPlayed = false;  // It has formed.
    bool waitingForRefresh = false;
    bool markedForDestroy = false;

    Event<> shieldBrokenEventHandlers;

private:
    void Renew();
    bool IsSpent() const;
    void OnReflect();

    Ref<Animator> anim;
    Ref<Collider> reflectCol;
    Stopwatch durationStopwatch;
    int ogReflectCount = 5;
    int refreshStopwatchID = noTimer;
};

// A ring of fire that burns whoever touches it, five times a second.
class FlameShield : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Makes it end in a burst of that skill.
    void SetBurstVars(std::string category, std::string id, int level, float scale);
    // It ends in the next frame.
    void Stop();

    Ref<SceneObject> followTrans;
    Ref<Entity> parentEntity;
    float duration = 3;
    Ref<Attack> attack;
    bool destroyQueued = false;

private:
    void End();

    Stopwatch atkStopwatch{0.2f};
    int durationStopwatchID = noTimer;
    Ref<AudioSource> audioSource;
    bool burstOnReset = false;
    std::string burstCategory, burstID;
    int burstLevel = 1;
    float burstScale = 1;
};

// A shell of rock that closes round its bearer, and bursts when its fuse is out.
class ExplosionShield : public Component {
public:
    static const ::Template* Template();
    static const ::Template* ShieldTemplate();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    Ref<SceneObject> followTrans;
    float explodeTime = 1.25f;
    float attackRadius = 2.75f;
    Ref<Attack> attack;
    bool exploded = false;

private:
    void PlayFormEffect() const;
    void BurnFuse(float progress);
    void Explode();

    Ref<SpriteRenderer> spriteRenderer;
    Ref<CircleCollider> attackCollider;
    Ref<Animator> earthShieldAnim;  // The ring of stones at its foot.
    int explodeStopwatchID = noTimer;
    Stopwatch attackStopwatch{0.05f}, formFXStopwatch{0.2f};
    bool stopFX = false, circleCast = false, armed = false;
};

// The sight of the final boss's shield. It breaks when that is used up, and staggers the boss.
class ChaosBarrier : public Component {
public:
    static const ::Template* Template();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void Initialize(SceneObject* follow, Health* shielded, Enemy* boss);
    void BreakShield();

    bool destroyQueued = false;

private:
    void OnTakeDamage() { StartRoutine(Flash()); }
    Routine Flash();
    void SetFlash(float amount) const;

    Ref<SceneObject> followTrans;
    Ref<Health> health;
    Ref<Enemy> finalBoss;
};

// The wall of ice that a frost knight holds up. The knight's skill does the blocking.
class IceBarrier : public Component {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void DestroyBarrier();

    Ref<SceneObject> followTrans;
    float formTime = 1;
    bool finishedForming = false;
    bool destroyQueued = false;

private:
    void StopForming();

    Ref<Animator> anim;
    Ref<IcicleFormEffect> icicleFormEffect;
    int formStopwatchID = noTimer;
};
