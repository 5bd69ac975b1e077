#pragma once

#include "areaeffects/wards/ward.h"
#include "core/util/particle_settings.h"
#include "engine/base/ref.h"

class Fields;
class ParticleSystem;
class Template;

// A weathervane on a post that howls: streaks of wind race round it, and each pulse after its first looses a gust that
// strikes the foes in its circle and leaves them weak to wind.
class WindWard : public Ward {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void DestroyWard() override;

    Ref<ParticleSystem> particleEffect;  // The template's own, if it has one.
    Ref<ParticleSystem> windPartSys;
    ParticleSystemOverride sizeOverride;

protected:
    void OnPulseActivate() override;

private:
    bool isFirstAtk = true;
};
