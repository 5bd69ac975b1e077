#pragma once

#include "core/combat/effect_kinds.h"
#include "core/timers/stopwatch.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/particles/particle_values.h"
#include "engine/scene/component.h"

class Fields;
class ParticleSystem;
class SpriteRenderer;
struct Vec2;

// The colours of one kind of poison. Particles take a colour between the two ends.
struct PoisonPalette {
    // Dark green is green too.
    static const PoisonPalette& Of(PoisonType type);
    Gradient EffectColor() const { return {effectMin, effectMax}; }
    // The same, made once for each kind, as a cloud lent again is coloured again.
    static const Gradient& EffectColorOf(PoisonType type);
    Gradient AuraColor() const { return {auraMin, auraMax}; }

    Color solid, shadow, outline, effectMin, effectMax, auraMin, auraMax;
};

// A pool of poison gas. It only shows; the damage is its owner's.
class PoisonCircle : public Component {
public:
    static constexpr Color greenEffectColorSolid{0.35882f, 0.93725f, 0.38627f, 1};
    static constexpr Color purpleEffectColorSolid{0.6451f, 0.51569f, 0.68431f, 1};

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void Play(Vec2 position, float radius = 1, PoisonType pType = PoisonType::Green);
    void Stop();
    void SetRadius(float radius = 1);
    void SetColor(PoisonType pType = PoisonType::Green);

    bool destroyOnDisable = false;
    float destroyDelay = 1;

private:
    void SetShown(bool shown);

    Ref<ParticleSystem> fgEmitter, auraEmitter, baseEmitter;
    Ref<SpriteRenderer> effectCircle, shadowSprite;
    std::vector<Ref<ParticleSystem>> particleSystems;
    std::vector<float> startEmissionRates;
    Stopwatch disableStopwatch{0.75f};
    bool playing = false;
};

// A cloud of poison built from smaller ones, for scenery.
class PoisonCloud : public Component {
public:
    void Bind(Fields& f) override;
    void Start() override;

    void Play();
    void Stop();

    float radius = 1;
    bool spawnOnStart = false;
    bool destroyOnStop = true;
    bool useAltColor = false;
    Color altColor{0.4902f, 0.2941f, 0.6863f, 0.6f};

private:
    void AddUnit(Vec2 offset);

    static constexpr float centerCloudThresholdRadius = 2.5f;
};
