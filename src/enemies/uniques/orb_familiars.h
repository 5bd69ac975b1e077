#pragma once

#include "core/timers/stopwatch.h"
#include "enemies/enemy.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class AttackOrb;
class Collider;
class Fields;
class ParticleSystem;
class SceneObject;
class SpriteRenderer;
class TargetLine;
class Template;

// The base of the floating orbs that summoners call. One rests, drifts to a spot near its target, and attacks if it
// can.
class OrbFamiliar : public Enemy {
public:
    class OrbIdleState;
    class OrbRoamState;
    class OrbHurtState;

    void Bind(Fields& f) override;
    void Awake() override;

    float attackCooldown = 3;
    Stopwatch attackStopwatch;
    std::string attackStateName;  // Empty for a kind that has no such state.
    Ref<ParticleSystem> auraEmitter;

protected:
    void InitFSM() override;
    void InitAudio() override {}
    // Says whether a target was in reach.
    bool AttackIfInReach();
};

// Aims a flashing line, and dashes along it.
class OrbChargeFamiliar : public OrbFamiliar {
public:
    class OrbChargeAttackState;
    class OrbQueueAttackState;

    static const ::Template* Template();

    void InitComponents() override;
    void Start() override;
    void Update() override;
    // Orders a charge, that way or else at the target. A delayed one is quicker, and goes farther.
    void QueueAttackState(std::optional<Vec2> givenVector = {}, bool useDelay = false);

    Ref<TargetLine> targetLine;
    Vec2 attackVector;
    bool attackQueued = false;

private:
    void InitFSM() override;
    bool IsReeling() const { return IsInState("Hurt") || IsInState("Dead"); }

    Stopwatch queueAtkStopwatch{0.5f};
};

// Fires one slow fireball at a time.
class OrbShootFamiliar : public OrbFamiliar {
public:
    class OrbShootAttackState;

    static const ::Template* Template();

    void InitComponents() override;
    void Start() override;

    Ref<SceneObject> attackOriginTrans;

private:
    void InitFSM() override;
};

// Three motes circle it, in a ring that widens and narrows.
class OrbRevolveFamiliar : public OrbFamiliar {
public:
    class OrbRevolveHurtState;
    class OrbRevolveDeadState;

    static const ::Template* Template();

    void Start() override;
    void Update() override;
    void ToggleOrbits(bool status);

private:
    static constexpr int atkOrbSpawnCount = 3;

    void InitFSM() override;
    void SummonOrbs();
    void HandleOrbSpin();

    std::array<Ref<AttackOrb>, atkOrbSpawnCount> atkOrbArray;
    bool expanding = true, allowOrbit = true;
    Stopwatch sfxStopwatch{0.5f};
};

// A bladed orb that spins into its target and cuts whatever touches it. Whoever calls it in orders its lightning
// bursts, the last of which may destroy it.
class OrbMetalFamiliar : public OrbFamiliar {
public:
    class MetalSpawnState;
    class BurstAttackState;
    class SpinAttackState;
    class MetalDeadState;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void InitComponents() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void SetXScale() override {}

    // A burst of that radius after that delay. One that destroys the orb is the last order it takes; its delay is a
    // warning, in which the orb flashes.
    void QueueBurst(float givenRadius, float givenDelay, bool selfDestruct, bool emitHitEffect);

    Ref<ParticleSystem> lightPartSys;
    Ref<SpriteRenderer> bodySprite, topSprite, bladeSprite;
    Ref<Collider> atkCollider;
    float burstDelay = 1, burstRadius = 3;
    bool selfDestructQueued = false;

private:
    void InitFSM() override;
    // The crackle about it: wide and dense while a burst builds.
    void SetLightSpread(float radius, float rate) const;
    void FlashWarning();
    void SpawnStrike() const;

    Stopwatch atkStopwatch{0.75f}, destructTimer{0.25f}, flashTimer{0.25f};
};
