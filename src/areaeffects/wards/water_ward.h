#pragma once

#include "areaeffects/wards/ward.h"

class FrostNova;
class ParticleSystem;

// A totem of ice that sends a ring of frost across the floor with each pulse after its first.
class WaterWard : public Ward {
public:
    static const ::Template* Template() { return ::Template::Find("AreaEffects/WaterWard"); }

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void DestroyWard() override;

    Ref<ParticleSystem> snowEmitter;
    float attackRadius = 3;
    Ref<FrostNova> currentFN;

protected:
    void OnPulseActivate() override;

private:
    bool isFirstAtk = true;
};
