#pragma once

#include "areaeffects/bursts/elemental_burst.h"
#include "engine/base/ref.h"

class ParticleSystem;
class Template;

// A round blast of wind: pale curls fly out to its rim as it strikes once.
//
//     WindBurst::CreateBurst(point, skillCategory, skillID, 2, 2.5f);
class WindBurst : public BurstOf<WindBurst> {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;

    bool emitParticles = true;

private:
    Ref<ParticleSystem> partSys, curlPartSys;
};
