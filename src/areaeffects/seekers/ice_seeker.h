#pragma once

#include "areaeffects/seekers/seeker.h"
#include "engine/base/ref.h"

class Entity;
class IceWaveBase;
class Template;

// A seeker of ice: it shatters on what it meets, and an empowered one leaves a short wave of spikes there.
class IceSeeker : public Seeker {
public:
    static const ::Template* Template();

    void HandleCollision(Entity* entity) override;
    void OnDead() override;
    void PlaySeekerAudio() override;

    void CreateIceWave();

    Ref<IceWaveBase> currentIceWaveBase;
};
