#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "attacks/projectiles/projectile.h"
#include "core/combat/effect_kinds.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "fx/status/status_visuals.h"

class AudioSource;
struct Clip;
class Collider;
class Entity;
class Fields;
class SceneObject;
class Template;

// An arrow in a cloud of poison. Held on the string it fumes and shows its skulls; once loosed the skulls go and the
// cloud thickens into a streak behind it.
class PoisonArrow : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void PlayAudio();

    PoisonType poisonType = PoisonType::Green;
    bool arrowReleased = false;
    bool stopAudio = false;

private:
    CloudHold poisonEffect;
    Ref<AudioSource> poisonEffectAudio;
};

// A spat ball of poison with its cloud a little ahead of it.
class PoisonBall : public Projectile {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void ResetProjectile() override;

private:
    CloudHold poisonEffect;
};

// Weights on a cord, spun in the hand until released. It grows as it flies and its spin slows; it wraps round the
// first foe it hits and rides on it, shrinking, before it drops away. An ultimate one leaves a pool of poison at every
// foe it strikes; an empowered one flies through foes.
class PoisonBolasProjectile : public Projectile {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void HandleRotation() override;
    void HandleWallCollision(Collider& other) override;
    void ResetProjectile() override;
    void RefreshFlightTime(bool flyTimeOnly = false) override;
    void OnDestroy() override;

    void ReleaseBolas();
    void CreatePoisonEffect(SceneObject* followed);
    void OnTargetHit(Entity* entity);
    void CreatePoisonBomb(Vec2 position) const;
    void DisablePoisonEffects();
    void PlayAudio();
    void SetTransformScale(float factor);

    // What a frame of its flight reads lies on the line after the projectile's: its switches and spin, whether it has
    // caught a foe or let go of it, its size and that size's clip, its growing and its spin's sound.
    PoisonType poisonType = PoisonType::Green;
    bool isEmpowered = false, isUltimate = false, releaseOnStart = false;
    float minRotation = 0.5f, maxRotation = 3;  // Turns a second at the end and at the start of the flight.
    bool targetHit = false;

private:
    bool attackCompleted = false;

public:
    int maxSizeReached = 0;  // Small, medium, large.

private:
    // The size whose clip it last found playing under the size's name, and that clip.
    int sizeFound = -1;
    const Clip* sizeClipFound = nullptr;
    Stopwatch scaleLerpStopwatch{0.25f};
    Ref<AudioSource> spinAudio;

public:
    Ref<Entity> targetEntity;

private:
    void Spin();
    void RestartScaling();
    void RideOnTarget();
    void PlaySize(int size);

    static constexpr std::array<std::string_view, 3> sizeClips{"PoisonBolaSmall", "PoisonBolaMed", "PoisonBolaLarge"};

    Vec2 impactPosition;
    Ref<SceneObject> spriteObject;
    std::array<Ref<SceneObject>, 3> poisonEffectArray;
    std::vector<CloudHold> poisonEffectList;
    Stopwatch moveLerpStopwatch{0.125f}, resetStopwatch{0.75f};
    bool released = false;
};
