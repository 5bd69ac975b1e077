#pragma once

#include "attacks/attack_tools.h"
#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"

class Collider;
class Entity;
class Fields;
class ParticleSystem;
class Template;

// A whirlwind that travels, slowing as it goes, and strikes in pulses. An empowered one is larger and comes to a stop;
// a counting one latches onto the first creature it strikes and ends after `atkCount` hits.
class Twister : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void HandleWallCollision(Collider& other) override;
    void ResetProjectile() override;
    void OnDestroy() override {
        Projectile::OnDestroy();
        twistAudio.Stop();
    }

    bool isEmpowered = false;
    bool useSetAtkCount = false;
    int atkCount = 10;
    float atkInterval = 0.125f;
    float empStopTime = 0.75f;
    float finalSpeedMultiplier = 0.25f;
    int hitCount = 0;

    Ref<ParticleSystem> startPartSys, frontPartSys, backPartSys;

private:
    void OnTargetHit(Entity* entity);
    // A puff of dust from under it, drawn ahead where it can be.
    void Puff();
    // Its ring of curls as frames drawn ahead, where they can be, from its first flight; then the pairs that it owes.
    void RingWithFrames();
    void Ring();
    void SetAudioStatus(bool on);
    void SetHitColliderEnabled(bool enabled) const;

    // What each step reads lies together: the pulse's, the slowing's, the ring's and the loop's.
    Ref<Collider> hitBox;  // The hit box's collider, once its first pulse has found it.
    bool atkFlipped = false, moveSlowed = false, resetQueued = false, audioOn = false;
    // Whether it throws its curls as frames drawn ahead now: while it flies, at the rate that their stream would have
    // borne them (curls a second of its time), owing what it has not yet thrown.
    bool ringing = false;
    float ringRate = 0, ringOwed = 0;
    KeptStopwatch atkStopwatch{0.125f}, moveStopwatch{0.5f};
    float baseMoveSpeed = 0, finalMoveSpeed = 0;
    SoundLoop twistAudio{"TornadoLoop"};
    KeptStopwatch resetStopwatch{0.5f};
    bool puffsReady = false;  // Whether its puffs play as frames drawn ahead, where they can, from its first.
    bool ringsReady = false;  // Whether its curls have been asked to play as frames drawn ahead.
};

// An arrow of wind that drifts slowly, harmless, until it is sped up; then it flies fast and strikes.
class MultiShotArrow : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void ResetProjectile() override;

    void SpeedUp();
    // Ends it if it has not been sped up.
    void CancelProjectile();

    bool spawnTrail = false;
    bool isReleased = false;

private:
    bool destroyQueued = false;
};
