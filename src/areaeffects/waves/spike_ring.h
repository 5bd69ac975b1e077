#pragma once

#include "areaeffects/waves/wave.h"
#include "core/util/particle_settings.h"
#include "engine/base/color.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/particles/particle_values.h"

class CircleCollider;
class Fields;
class SceneObject;
class Template;

// Rings of floor spikes round a fixed centre, each wider than the last. Every ring strikes for a moment with one disc
// that covers it and all inside it. Empowered, the inner rings show at once and only the outermost strikes.
class SpikeRing : public Wave {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;

    // Draws one ring of spikes at `currentRadius`; it only shows.
    void CreateSpikeRing();

    ParticleSystemOverride pSysOverride{.startLifetime = 0.4f};
    float initRingRadius = 1.5f;
    float ringRadiusIncrement = 0.625f;
    int initSpawnCount = 7;
    bool offsetSpawn = false;  // On the odd half-steps of the circle.
    bool useFloorCrack = true;
    bool addWavesElapsed = true;  // Each ring one spike more; otherwise each as many, turned half a step.
    bool isEmpowered = false;
    float currentRadius = 0;

protected:
    Ref<SceneObject> CreateWaveCollisionDetector(SceneObject& parent) override;
    void ActivateWave() override;

private:
    Ref<CircleCollider> waveCollider;
};
