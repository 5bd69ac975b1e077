#pragma once

#include "areaeffects/wards/ward.h"
#include "engine/base/ref.h"

class ParticleSystem;
class Template;

// A brazier that throws a ring of flames with each pulse.
class FireWard : public Ward {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void DestroyWard() override;

protected:
    void OnPulseActivate() override;

private:
    Ref<ParticleSystem> firePartSys;
    bool isFirstAtk = true;
};

// The same brazier for the optional fire ward, which keeps a template of its own.
class FireWard_Ext : public FireWard {
public:
    static const ::Template* Template();
};
