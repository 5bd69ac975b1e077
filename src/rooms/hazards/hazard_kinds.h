#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "rooms/hazards/hazard.h"

class AudioSource;
class CastingCircle;
class CircleCollider;
class Fields;
class IceShard;
class ParticleSystem;
class PoisonCircle;
class SceneObject;
class Tornado;

// A row of spikes that rises.
class HazardSpikeWall : public Hazard {
protected:
    void OnWindup() override;
    void OnActivated() override;
    void OnDeactivated() override { Show("Deactivated", "Trail"); }

private:
    void Show(std::string_view clip, std::string_view sortingLayer, float clipTime = 0) const;
};

// A trap whose flames keep a quiet sound going.
class BurningHazard : public Hazard {
protected:
    static constexpr float overrideVol = 0.15f;

    // With no sound it only stops the last.
    void SetAudioStatus(std::string_view loop = {});

private:
    Ref<AudioSource> burnAudio;
};

// A vent whose flame bars the way while it burns.
class HazardFire : public BurningHazard {
protected:
    void OnWindup() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void Show(ActivationState state) const;
};

// A vent that sends a wall of fire along `attackVector`, through anything.
class HazardFireWall : public BurningHazard {
public:
    void Bind(Fields& f) override;

    Vec2 attackVector;
    int waveCount = 10;
    float waveDuration = 1, waveSpacing = 0.75f;

protected:
    void OnWindup() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    Vec2 Mouth() const { return Position() + attackVector.Normalized() * 0.5f; }
};

// A patch of floor over which blizzards break.
class HazardIce : public Hazard {
public:
    void Bind(Fields& f) override;
    void FixedUpdate() override;
    void Initialize() override;
    void Disable() override;

    float duration = 2;
    int maxHitCount = 8;
    bool useCastingCircle = true;

protected:
    void OnWindup() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    static constexpr float recastTime = 2;

    void ShowField(bool shown) const;
    void SetCastingCircleStatus(bool status, bool spinMode = false);
    void CreateBlizzard();

    Ref<SceneObject> snowEmitter, areaSprite;
    Ref<CastingCircle> currentCastingCircle;
    int recastStopwatch = noTimer;
    bool altLevel = false;  // Blizzards alternate their level, so that one gives no immunity to the next.
};

// A vent of poison gas.
class HazardEarth : public Hazard {
public:
    void Bind(Fields& f) override;
    void Start() override;
    void OnDestroy() override { StopGas(); }
    void Initialize() override;
    void Disable() override;

    void SetRadius() const;

    float radius = 1;

protected:
    void OnWindup() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void StopGas();

    Ref<CircleCollider> attackCollider;
    Ref<SceneObject> effectTrans;
    Ref<PoisonCircle> poisonCircle;
    Ref<AudioSource> gasAudioSource;
};

// A spot where the floor cracks and a boulder bursts out of it and slams back down.
class HazardBoulderDrop : public Hazard {
public:
    // Its spot is kept before it starts, so that one that is always on drops its first boulder there too.
    void Start() override;

protected:
    void OnWindup() override;
    void OnActivated() override;

private:
    Vec2 spawnPosition;
};

// A vent that forms a shard of ice as it winds up and fires it along `attackVector`.
class HazardIceShard : public Hazard {
public:
    void Bind(Fields& f) override;
    void Start() override;

    Vec2 attackVector;
    float attackSpeed = 20, attackRange = 10;

protected:
    void OnWindup() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    Ref<IceShard> currentIceShard;  // The shard being held.
    Vec2 spawnVector;
    bool altSkillLevel = false;  // Shards alternate their level, so that one gives no immunity to the next.
};

// A vent of wind that raises a small tornado over itself.
class HazardAir : public Hazard {
public:
    void Awake() override;
    void Disable() override;

protected:
    void OnWindup() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    static constexpr Vec2 offset{0, 1};

    void CreateTornado();
    void RunEmitters(bool resting, bool windup) const;

    Ref<ParticleSystem> deactivatedEmitter, windupEmitter;
    Ref<Tornado> currentTornado;
};
