#pragma once

#include "core/combat/effect_kinds.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/named_enum.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"
#include "fx/particles/particle_effect.h"

class Fields;
class ParticleSystem;

// The puff under the feet of someone who walks over a pit, at most once in a while for each tile.
class AirWalkEmitter : public ParticleEffect {
public:
    // The position is the tile's (column, -row).
    void EmitSingle(EmitOptions options);

private:
    static constexpr float timeStampThreshold = 0.75f;
};

class ConfettiEffect : public ParticleEffect {
public:
    static const Gradient& PinataMinMaxGradient();
    static constexpr ParticleSystemOverride SmallCircleOverride{.startSpeed = 2, .radius = 0.25f};

    // With no colours it has the template's. A plain Emit keeps the last ones, at first the pinata's.
    void EmitSingle(EmitOptions options = {}, std::optional<Gradient> minMaxGradient = {});

protected:
    void RestoreEmitter() override;

private:
    Gradient chosenColors = PinataMinMaxGradient();
};

// Dust, grit and streaks drawn into a point from a quarter circle, whose middle is aimed by the turn about z.
class DustSuctionEffect : public ParticleEffect {
public:
    void Bind(Fields& f) override;
    void Awake() override;
    void Emit(EmitOptions options = {}) override;
    void Play(PlayOptions options = {}) override;

private:
    Ref<ParticleSystem> debrisEmitter, lineEmitter;
    float debrisEmissionRatio = 1, lineEmissionRatio = 1;
};

// Cracks with flying chips; an override applies to both.
class FloorCrackEmitter : public ParticleEffect {
public:
    void Awake() override;
    void Emit(EmitOptions options = {}) override;

private:
    Ref<ParticleSystem> subEmitter;
    ParticleSystemSnapshot subEmitterInitialSettings;
};

// The flash of a hit, on the side of the victim that faces the attacker.
class HitSparkEmitter : public ParticleEffect {
public:
    void EmitSingle(HitSparkType hitSparkType, Vec2 attackerPos, Vec2 victimPos,
                    const ParticleSystemOverride& overrides = {}, std::optional<Vec3> localEulerAngles = {},
                    float delayTime = 0);
};

// The pools "FallingLeafEmitter" and "FallingLeafBurstEmitter". An override's own colour wins over the leaf colour.
class LeafEmitter : public ParticleEffect {
public:
    NESTED_ENUM(LeafColor, Green, Purple, YellowGreen, LightGreen, Magenta);

    void EmitSingle(EmitOptions options = {}, LeafColor leafColor = LeafColor::Green);
    void PlaySingle(PlayOptions options = {}, LeafColor leafColor = LeafColor::Green);
    static ParticleSystemOverride ApplyLeafColor(ParticleSystemOverride pSysOverride, LeafColor leafColor);
};

// One of the bursts of leaves that a plant sheds when it breaks.
struct LeafAuxParticleEffect : AuxParticleEffect {
    void Bind(Fields& f);

    LeafEmitter::LeafColor leafColor = LeafEmitter::LeafColor::Green;
};

// Splinters, tinted by the kind of wood unless the override has a colour.
class WoodBreakEffect : public ParticleEffect {
public:
    NESTED_ENUM(WoodColor, Default, Tree);

    void EmitSingle(EmitOptions options = {}, WoodColor woodColor = WoodColor::Default);
};

// Overrides for the pools "SmokeEmitter" and "SmokeSmallEmitter".
struct SmokeEmitter {
    static constexpr ParticleSystemOverride SmokeSmallOverride{.startSize = 1.5f, .startSpeed = 2, .radius = 0.5f},
        SmokeMedOverride{.startSize = 2, .startSpeed = 2, .radius = 1},
        SmokeOverride{.startSize = 2, .startSpeed = 2, .radius = 3},
        SmokeSecondaryOverride{.startSize = 2, .startSpeed = 2, .radius = 2};
};

// The puff in which creatures of chaos come and go.
struct ChaosBurst {
    static void Spawn(Vec2 givenPosition, int givenCount);
};
