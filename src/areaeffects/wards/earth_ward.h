#pragma once

#include "areaeffects/bursts/elemental_burst.h"
#include "areaeffects/wards/ward.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

struct AttackInfo;
class ParticleSystem;
class Template;

// A standing stone wound with moss that slams the floor with each pulse after its first, throwing dust and leaving a
// crater; whatever it strikes is left weak to earth.
class EarthWard : public Ward {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void DestroyWard() override;

protected:
    void OnPulseActivate() override;
    // Where the external ward's own copies come in.
    virtual void ShowArrival() const;
    virtual std::string_view RubblePool() const { return "RockBurstDirectionalEffect"; }
    virtual std::string_view CraterPool() const { return isEmpowered ? "FloorCraterLarge" : "FloorCraterMed"; }

private:
    static constexpr int dustPerPulse = 100;

    Ref<ParticleSystem> dustPartSys;
    bool isFirstAtk = true;
};

// The optional earth ward: the same stone, with its own burst, rubble and crater, which is the same on every pulse.
class EarthWard_Ext : public EarthWard {
public:
    static const ::Template* Template();

protected:
    void ShowArrival() const override;
    std::string_view RubblePool() const override { return "RockBurstDirectionalEffect_Ext"; }
    std::string_view CraterPool() const override { return "FloorCraterMed_Ext"; }
};

// The optional earth ward's own earth burst.
class EarthBurst_Ext : public EarthBurst {
public:
    static const ::Template* Template();
    static Ref<EarthBurst_Ext> CreateBurst(Vec2 position, std::string_view skillCategory, std::string_view skillID,
                                           int level = 1, float scale = 1) {
        return ElementalBurst::CreateBurst(Template(), position, skillCategory, skillID, level, scale)
            .As<EarthBurst_Ext>();
    }
    static Ref<EarthBurst_Ext> CreateBurst(Vec2 position, const AttackInfo* record, float scale = 1) {
        return ElementalBurst::CreateBurst(Template(), position, record, scale).As<EarthBurst_Ext>();
    }
};
