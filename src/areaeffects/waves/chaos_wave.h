#pragma once

#include "areaeffects/waves/wave.h"
#include "engine/base/ref.h"

class ChaosPillar;
class Fields;
class Template;

// A line of chaos pillars that walks through walls. Every column is a whole pillar, charging and striking in its own
// time, with the timing that the wave hands it before its first frame.
//
//     const auto wave = Spawning::MakeCopy<ChaosWave>(ChaosWave::Template(), nullptr, origin);
//     wave->SetSkillData(category, skillID);
//     wave->moveVector = aim;
//     wave->readyTime = 1.5f * windup;
class ChaosWave : public Wave {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;

    // Handed to every pillar.
    float readyTime = 0.5f;
    float attackDuration = 0.75f;
    float hitInterval = 0.125f;
    int maxHitCount = 6;  // After a first hit.

    std::vector<Ref<ChaosPillar>> chaosPillars;  // By the column's place in the pool.
    Ref<ChaosPillar> currentChaosPillar;
};
