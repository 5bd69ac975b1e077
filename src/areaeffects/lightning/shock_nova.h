#pragma once

#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class CastingCircle;
class Collider;
class ParticleEffect;
class Template;

// A field of lightning laid on the floor that gathers charges while its caster holds it, then detonates: a ring of
// bolts joined to its centre strikes all inside once for each charge, and at full charge a bolt falls in the middle at
// every beat.
//
//     nova->AddCharge(1);
//     nova->Detonate();
class ShockNova : public Component {
public:
    static const ::Template* Template();
    static constexpr Color particleColor{1, 1, 1, 0.8f}, particleColorInner{1, 1, 1, 0.6f};

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override { StopChargeEffects(); }

    void AddCharge(int count) { currentCharge = std::min(currentCharge + count, maxCharge); }
    void Detonate();
    // Ends it without a strike; it is removed at the next physics step.
    void StopNova();
    float LerpValue() const { return static_cast<float>(currentCharge) / static_cast<float>(std::max(maxCharge, 1)); }

    Ref<Attack> attack;
    Ref<Collider> attackCollider;
    float shockRadius = 4;
    bool isEmpowered = false;
    float empoweredScale = 1.25f;
    int maxCharge = 10, currentCharge = 0;
    float castTime = 1;  // Of the circle's drawing; 0 spins it instead.
    Color castColor;
    bool useCastingCircle = true;
    float hitDelay = 0.1f;
    int totalPositions = 8;
    bool useSparseTrail = false;  // Spokes from every second point only.
    Vec2 trailSeedVec{0, 1};
    Vec2 centerStrikePosition;
    bool playAudio = true;
    bool isReleased = false, fullyCharged = false;

private:
    void StopChargeEffects();
    void Shock();

    Ref<CastingCircle> castingCircle;
    Ref<ParticleEffect> lightningField;
    int hitStopwatchID = -1, effectStopwatchID = -1;
    Vec2 spawnPosition;
    std::vector<Vec2> circlePositionList;
};
