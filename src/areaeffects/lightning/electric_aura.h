#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Attack;
class Collider;
class Fields;
class ParticleEffect;
class Template;

// A crackling field of lightning round its caster while a buff lasts. It bursts as it starts and strikes all within
// it every three quarters of a second; empowered, every strike is a fresh burst that also ends hostile shots.
//
//     const auto aura = Instantiate<ElectricAura>(ElectricAura::Template(), {.position = origin, .parent = sprite});
//     aura->Init(skillCategory, skillID, duration, empowered);
class ElectricAura : public Component {
public:
    static const ::Template* Template();
    static constexpr std::string_view audioID = "BallLightningLoop";

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    void Init(std::string_view category, std::string_view id, float duration, bool empowered);
    void CreateBurst();

    Ref<Attack> attack;
    Ref<Collider> attackCol;
    Ref<ParticleEffect> lightEmitter;
    std::string skillCat, skillID;
    bool isEmpowered = false;
    float burstScale = 2;
    bool atkEnabled = false, atkCompleted = false;

private:
    int audioStopwatchID = -1, durationStopwatchID = -1;
    Stopwatch atkStopwatch{0.75f};
};
