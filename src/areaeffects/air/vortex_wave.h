#pragma once

#include "areaeffects/waves/wave.h"
#include "attacks/attack_tools.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Fields;
class ParticleSystem;
class Template;

// A line of whirlwinds laid one after another along its way, which all strike together on one timer while a low
// roar sounds, and then die down one by one in the order in which they came.
//
//     const auto wave = Spawning::MakeCopy<VortexWave>(VortexWave::Template(), nullptr, origin);
//     wave->SetSkillData(skillCategory, skillID);
//     wave->moveVector = direction;
//     wave->hitCount = 12;
class VortexWave : public Wave {
public:
    static const ::Template* Template();
    static inline const Vec2 effectOffset{0, 0.75f};

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override { roar.Stop(); }

    int hitCount = 12;
    float hitInterval = 0.125f;
    bool waveActive = false;

protected:
    void ActivateWave() override;
    void DestroyColumn(int index) override;
    void Vanish() override;

private:
    void SetCollidersEnabled(bool enabled) const;

    int hitStopwatchID = noTimer;
    std::vector<Ref<ParticleSystem>> windSystems, dustSystems;
    SoundLoop roar{"WindVortexLoop"};
    bool vanishing = false;
};
