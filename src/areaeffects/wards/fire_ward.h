#pragma once

#include "areaeffects/wards/ward.h"

class ParticleSystem;

// A brazier that throws a ring of flames with each pulse.
class FireWard : public Ward {
public:
    static const ::Template* Template() { return ::Template::Find("AreaEffects/FireWard"); }

    void Awake() override;
    void Start() override;
    void DestroyWard() override;

protected:
    void OnPulseActivate() override;

private:
    Ref<ParticleSystem> firePartSys;
    bool isFirstAtk = true;
};
