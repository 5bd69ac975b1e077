#pragma once

#include "areaeffects/beams/beam.h"
#include "attacks/attack_tools.h"
#include "attacks/made_draws.h"
#include "engine/base/ref.h"

class Fields;
class ParticleSystem;
class Template;
class WaterDropEmitter;
class WaterStreakEffect;

// A jet of water that wavers in width and sheds drops along its length.
class AquaBeam : public Beam {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void StopBeam() override;

protected:
    void PlayOnReadyEffect() override;

private:
    static constexpr int waterStreakCount = 10;
    static inline SoundLoop beamAudioSource{"AquaBeamLoop"};

    float ogBeamThickness = 1;
    MadeDraws draws;  // How wide the beam runs at each streak.
    Ref<ParticleSystem> pSys;
    Ref<WaterDropEmitter> waterDropEffect;  // The splash at the caster's hands.
    std::vector<Ref<WaterStreakEffect>> waterStreakEffects;
    int waterStreakIndex = 0;
};

// A ray of fire with flames licking off both edges.
class FireBeam : public Beam {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void StopBeam() override;

protected:
    void UpdateRangeVars() override;

private:
    static inline SoundLoop beamAudio{"IgnitionOrbLoop"};

    Ref<ParticleSystem> leftPSys, rightPSys;
};

// The frost lancer's ray, which waits unseen for StartBeam.
class IceBeam : public Beam {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override {}
    void StartBeam();
    void StopBeam() override;

protected:
    void UpdateRangeVars() override;

private:
    Ref<ParticleSystem> snowPartSys, icePartSys;
};

// A ray of wind: the plain ray, drawn in the air's colours, with curls streaming off its tip.
class WindBeam : public Beam {
public:
    static const ::Template* Template();
};
