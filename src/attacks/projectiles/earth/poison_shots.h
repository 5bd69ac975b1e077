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

    PoisonType poisonType = PoisonType::Green;
    bool isEmpowered = false, isUltimate = false, releaseOnStart = false;
    float minRotation = 0.5f, maxRotation = 3;  // Turns a second at the end and at the start of the flight.
    Ref<Entity> targetEntity;
    bool targetHit = false;
    int maxSizeReached = 0;  // Small, medium, large.

private:
    void Spin();
    void RestartScaling();
    void RideOnTarget();
    void PlaySize(int size);

    static constexpr std::array<std::string_view, 3> sizeClips{"PoisonBolaSmall", "PoisonBolaMed", "PoisonBolaLarge"};
    // Each size's clip, once it has been found playing under its name.
    std::array<const Clip*, 3> sizeClipsFound{};

    Vec2 impactPosition;
    Ref<SceneObject> spriteObject;
    std::array<Ref<SceneObject>, 3> poisonEffectArray;
    std::vector<CloudHold> poisonEffectList;
    Stopwatch moveLerpStopwatch{0.125f}, scaleLerpStopwatch{0.25f}, resetStopwatch{0.75f};
    Ref<AudioSource> spinAudio;
    bool attackCompleted = false;
    bool released = false;
};
