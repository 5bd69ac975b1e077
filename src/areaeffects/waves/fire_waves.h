#pragma once

#include "areaeffects/waves/wave.h"
#include "attacks/attack_tools.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/scene/routine.h"

class Fields;
class ParticleSystem;
class SceneObject;
class Template;

// A line of flames that stay lit for the wave's `destroyDelay`, strike together in a rhythm, and go out one by one.
class FireWall : public Wave {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void EnableAttackColliders(bool status) const;

    int hitCount = 30;
    float hitInterval = 0.2f;
    float soundInterval = 1;
    bool lowParticleMode = false;  // For casts of many walls.

    bool waveActive = false;  // A column has been lit.
    int middleWave = 0;       // The column that the roar comes from.

protected:
    void ActivateWave() override;
    void DestroyColumn(int index) override;
    void Vanish() override;

private:
    void KeepRoaring();
    void KeepRhythm();

    std::vector<Ref<ParticleSystem>> fireWallEmitters;
    SoundLoop audioSource{"FireWallLoop"};
    int soundStopwatchID = noTimer;
    int hitStopwatch = noTimer;
    bool colliderFlip = false;  // The hit boxes are on again after the latest tick.
};

// A short run of flames, each of which strikes only as it leaps up.
class FlameCrossWave : public Wave {
public:
    static const ::Template* Template();

    void Start() override;
    void StopWave(bool stop = true) override;

protected:
    void ActivateWave() override;

private:
    static inline const Wait waitForAtkDelay = Seconds(0.125f);

    static Routine DisableObject(Ref<SceneObject> object);
};
