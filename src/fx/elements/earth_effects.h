#pragma once

#include "core/util/particle_settings.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "fx/particles/particle_effect.h"

class Fields;
class Sprite;
struct Vec2;

NAMED_ENUM(RockDebrisType, Default, Light, Dark);

// Chunks of rock. The first row of each layer's sheet is brown rock and the second pale stone, which is greyed for
// Dark.
class RockEmitter : public ParticleEffect {
public:
    void EmitSingle(RockDebrisType debrisType, EmitOptions options = {});
    void EmitSingle(const EmitOptions& options = {}) { EmitSingle(RockDebrisType::Default, options); }
    void PlaySingle(RockDebrisType debrisType, PlayOptions options = {});
    void PlaySingle(const PlayOptions& options = {}) { PlaySingle(RockDebrisType::Default, options); }
    void SetRockDebrisType(RockDebrisType debrisType, ParticleSystemOverride& overrides);
};

constexpr ParticleSystemOverride RockSpray(float speed, float radius, float angle, float lifetime) {
    return {.startSpeed = speed, .radius = radius, .angle = angle, .startLifetime = lifetime};
}

class RockDebrisEmitter : public RockEmitter {
public:
    static constexpr ParticleSystemOverride FloorExplosionOverride = RockSpray(20, 0.5f, 40, 0.4f);
    static constexpr ParticleSystemOverride FloorExplosionOverrideShort = RockSpray(15, 0.5f, 40, 0.2f);
    static constexpr ParticleSystemOverride FloorExplosionOverrideR2 = RockSpray(20, 2, 40, 0.4f);
    static constexpr ParticleSystemOverride FloorExplosionOverrideR3 = RockSpray(50, 3, 40, 0.25f);
    static constexpr ParticleSystemOverride CircleExplosionOverride = RockSpray(22, 0.6f, 80, 0.4f);
    static constexpr ParticleSystemOverride MedCircleExplosionOverride = RockSpray(16, 0.4f, 80, 0.4f);
    static constexpr ParticleSystemOverride SmallCircleExplosionOverride = RockSpray(10, 0.25f, 80, 0.35f);
    static constexpr ParticleSystemOverride SmallCircleFastExplosionOverride = RockSpray(20, 0.25f, 80, 0.35f);
    static constexpr ParticleSystemOverride SmallCircleSlowExplosionOverride = RockSpray(14, 0.25f, 80, 0.25f);
    static constexpr ParticleSystemOverride SmallFormEffect{.startSpeed = -15, .radius = 2.5f, .startLifetime = 0.12f};
};

class RockMedDebrisEmitter : public RockEmitter {
public:
    static constexpr ParticleSystemOverride FloorExplosionOverride = RockSpray(25, 0.5f, 40, 0.4f);
    static constexpr ParticleSystemOverride FloorExplosionOverrideR1 = RockSpray(25, 1, 40, 0.4f);
    static constexpr ParticleSystemOverride FloorExplosionOverrideR2 = RockSpray(25, 2, 40, 0.4f);
    static constexpr ParticleSystemOverride CircleExplosionOverride = RockSpray(27, 0.6f, 80, 0.4f);
    static constexpr ParticleSystemOverride SmallCircleExplosionOverride = RockSpray(15, 0.25f, 80, 0.35f);
};

// A spray of rock, aimed by a turn about z as Geometry::GetRotationVector gives it.
class RockBurstDirectionalEffect : public RockDebrisEmitter {
public:
    void Emit(EmitOptions options = {}) override;
};

// The same, in a pool of its own for the earth ward.
class RockBurstDirectionalEffect_Ext : public RockBurstDirectionalEffect {};

// Overrides for the pool "RockFormEffect": pebbles drawn in to where a rock takes shape.
struct RockFormEffect {
    static constexpr ParticleSystemOverride SmallSettings{
        .startSpeed = -15, .emissionRate = 20, .radius = 2, .startLifetime = 0.125f};
    static constexpr ParticleSystemOverride MedSettings{
        .startSpeed = -15, .emissionRate = 20, .radius = 3, .startLifetime = 0.2f};
};

NAMED_ENUM(FloorCrackEffectType, Default, Medium, Small);

// A crack that spreads over the floor, and later fades by itself or when asked. Durations of -1 are the usual ones.
class FloorCrackEffect : public Component {
public:
    void Bind(Fields& f) override;
    void OnSceneLoaded(const std::string&) override { Reset(); }

    // With an `autoFadeTime` of -1 it stays until Fade is called.
    void Crack(Vec2 position, float animDuration = -1, float autoFadeTime = 0.75f, float fadeDuration = 0.5f,
               FloorCrackEffectType type = FloorCrackEffectType::Default);
    void Fade(float fadeDuration);
    void Fade() { Fade(currentFadeDuration); }
    void Idle();
    void Reset();

private:
    std::string AnimName(std::string_view stage) const;

    static constexpr float defaultCrackDuration = 0.683f, defaultFadeDuration = 0.833f;

    float currentFadeDuration = defaultFadeDuration;
    FloorCrackEffectType effectType = FloorCrackEffectType::Default;
};

class Animator;

// A flower that whirls for five seconds, or until it is told to end.
class SpinningFlower : public Component {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;

    void EndSpin();
    void Despawn() { DestroyObject(); }

    Ref<Animator> anim;
    int spriteIndex = 0;  // 1 and 2 choose the other blooms.

private:
    const Sprite* altSprite1 = nullptr;
    const Sprite* altSprite2 = nullptr;
};
