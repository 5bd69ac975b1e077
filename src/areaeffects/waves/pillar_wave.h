#pragma once

#include "areaeffects/waves/wave.h"
#include "engine/base/ref.h"

class EarthPillar;
class Fields;
class Template;

// A line of rock pillars, each rising `pillarSpawnDelay` after it is placed and crumbling `pillarDestroyDelay` after
// that. It is kept in a pool and started over with ResetWave, so its pillars are reused too.
class PillarWave : public Wave {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void ResetWave() override;

    float pillarSpawnDelay = 0.5f;
    float pillarDestroyDelay = 0.5f;

protected:
    void ActivateWave() override;

private:
    std::vector<Ref<EarthPillar>> earthPillars;
};
