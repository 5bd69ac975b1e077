#pragma once

#include "areaeffects/waves/wave.h"
#include "engine/base/ref.h"

class Collider;
class Fields;
class ParticleSystem;
struct ParticleSystemOverride;
class Template;

// A rolling gust that slams the floor column after column, passing over walls and pits. Its steps lengthen as it goes.
// Unless told otherwise it spends itself on its second hit.
//
//     const auto wave = Spawning::MakeCopy<PressureWave>(PressureWave::Template(), nullptr, start);
//     wave->SetSkillData(skillCategory, skillID);
//     wave->moveVector = direction;
class PressureWave : public Wave {
public:
    static const ::Template* Template();
    // The faint swirl that each column leaves on the floor.
    static const ParticleSystemOverride& EffectOverride();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void DestroyWave() override;

    // A column has struck something.
    void OnTargetHit(Collider& other);

    bool useMaxHitCount = true;
    int maxHitCount = 2;
    int hitCounter = 0;
    float minSpeed = 1.5f;  // The step after the first column,
    float maxSpeed = 2.5f;  // and the one that the last would take.
    Ref<ParticleSystem> currentPartSys;

protected:
    void ActivateWave() override;

private:
    void HookHits(bool hooked);
    void PlayGustSound(std::string_view soundID) const;
};
