#pragma once

#include "attacks/thrown/thrown_item.h"
#include "fx/particles/particle_override.h"

class Attack;
class CastingCircle;
class Movement;
class WaterDropEmitter;

// A lobbed bomb of water that bursts in a great splash where it lands; its clip "Burst" opens the child "Attack".
class WaterBomb : public ThrownItem {
public:
    static const ::Template* Template() { return ::Template::Find("ThrownItems/WaterBomb"); }
    static constexpr ParticleSystemOverride pSysOverride{.startSpeed = 20, .radius = 3.5f, .startLifetime = 0.65f};

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void InitThrow() override;
    void OnDestroy() override { ResetCircle(); }

    Ref<Attack> attack;
    Ref<Movement> movement;
    bool useCastCircle = true;  // A warning where it will land.
    float blastScale = 1;

protected:
    void OnLanding() override;

private:
    void ResetCircle();

    Ref<CastingCircle> castingCircle;
    Ref<WaterDropEmitter> waterDropEmitter;  // It drips as it flies.
};

// A lobbed bomb of water that leaves a swirling vortex where it lands, which strikes a few times.
class AquaVortexBomb : public ThrownItem {
public:
    static const ::Template* Template() { return ::Template::Find("ThrownItems/AquaVortexBomb"); }

    void Bind(Fields& f) override;
    void Start() override;
    void InitThrow() override;

    // The vortex's skill.
    void SetSkillData(std::string_view givenCategory, std::string_view givenID, int givenLevel);

    std::string skillCategory, skillID;
    int skillLevel = 1;

protected:
    void OnLanding() override;

private:
    Ref<WaterDropEmitter> waterDropEmitter;
};
