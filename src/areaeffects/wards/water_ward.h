#pragma once

#include "areaeffects/wards/ward.h"
#include "engine/base/ref.h"

class Fields;
class FrostNova;
class ParticleSystem;
class Template;

// A totem of ice that sends a ring of frost across the floor with each pulse after its first.
class WaterWard : public Ward {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void DestroyWard() override;

    Ref<ParticleSystem> snowEmitter;
    float attackRadius = 3;
    Ref<FrostNova> currentFrostNova;

protected:
    void OnPulseActivate() override;
    // Where the external ward's own copies come in.
    virtual void ShowArrival();
    virtual Ref<FrostNova> MakeNova() const;
    virtual std::string_view FloorBreakEffect() const { return "IcicleFloorBreakEffect"; }

private:
    bool isFirstAtk = true;
};

// The optional water ward: the same totem, with its own copies of the frost nova and the ice burst.
class WaterWard_Ext : public WaterWard {
public:
    static const ::Template* Template();

protected:
    void ShowArrival() override;
    Ref<FrostNova> MakeNova() const override;
    std::string_view FloorBreakEffect() const override { return "IcicleFloorBreakEffect_Ext"; }
};
