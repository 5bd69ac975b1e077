#pragma once

#include "areaeffects/waves/wave.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"

class Attack;
class AudioSource;
class BoxCollider;
class Fields;
class ParticleEffect;
class Template;

// A line of churning ground that grows from its caster. One long hit box spans the whole line from its origin to its
// newest column, and is armed again on a steady beat, so that whoever stands on the line is struck again and again.
class ChurningEarth : public Wave {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    int hitCount = 24;
    float hitInterval = 0.25f;
    bool playChurnAudio = true;
    bool skipCameraShake = false;

    Ref<Attack> attack;
    Ref<BoxCollider> attackCollider;

protected:
    void ActivateWave() override;

private:
    int flipStopwatchID = noTimer;
    Ref<AudioSource> churningAudio;
    // The vines of each column, by its place in the pool.
    std::vector<Ref<ParticleEffect>> vineEffects;
};
