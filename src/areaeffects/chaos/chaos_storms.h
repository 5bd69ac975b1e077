#pragma once

#include "attacks/attack_tools.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class CastingCircle;
class Collider;
class Entity;
class Fields;
class ParticleEffect;
class ParticleSystem;
class Template;

// A storm of chaos on the floor. It ticks for `attackDuration`, the first tick at once; from its first hit on a
// creature it deals `maxHitCount` hits in all, that one included, and the last at `finalAttackLevel`.
class ChaosCircle : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Ends the ticks; it dissipates at the next step as at its natural end.
    void StopStorm() const;

    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<Collider> attackCollider;
    Ref<ParticleSystem> chaosEmitter;
    int finalAttackLevel = 1;
    float attackDuration = 0.75f;
    float hitInterval = 0.125f;
    int hitStopwatchID = noTimer;
    int maxHitCount = 6;
    bool attackComplete = false;
    bool targetHit = false;

private:
    void OnTargetHit(Entity* entity);
    void Dissipate();

    SoundLoop stormAudio{"ChaosStormLoop"};
};

// A pillar of chaos that charges for `readyTime`, bursts, and ticks as a storm does; after a first hit its count
// starts again with a tick at once, `maxHitCount` in all, the last at `finalAttackLevel`.
class ChaosPillar : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Draws it above the effects, as a dragon's pillars are.
    void SetSpriteLayer() const;

    Ref<Animator> anim;
    Ref<Attack> attack;
    Ref<Collider> attackCollider;
    Ref<ParticleSystem> chaosEmitter;
    int finalAttackLevel = 1;
    float readyTime = 0.5f;
    int readyStopwatchID = noTimer;
    float attackDuration = 0.75f;
    float hitInterval = 0.125f;
    int hitStopwatchID = noTimer;
    int maxHitCount = 6;
    bool readyComplete = false, attackComplete = false, targetHit = false;
    bool useChargeEffect = true;
    bool useCastCircle = true;
    bool playFormSFX = true;
    bool playSFXOnInterval = false;

private:
    void OnTargetHit(Entity* entity);
    void Burst();
    void StopAttack();
    void StopChaosEmitter() const;

    std::vector<Ref<ParticleEffect>> chargeEffects;
    Ref<ParticleEffect> blobChargeEffect;
    Ref<CastingCircle> castCircle;
    SoundLoop pillarAudio{"ChaosPillar"};
};

// One blast of chaos: its hit box is on for an eighth of a second.
class ChaosExplosion : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;

    Ref<Attack> attack;
    Ref<Collider> attackCol;
    int atkStopwatchID = noTimer;
    bool resetQueued = false;
};

// A ball of chaos that falls from above; its clip calls EndAttack at the impact, which bursts into a chaotic burst of
// `atkSize`, and then removes it.
class ChaosDrop : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void EndAttack();

    Ref<Animator> anim;
    Ref<Attack> attack;
    float atkSize = 2;
};
