#pragma once

#include "attacks/attack_tools.h"
#include "core/combat/attack_info.h"
#include "core/timers/stopwatch.h"
#include "engine/scene/template.h"

class Attack;
class Body;
class Entity;
class ParticleSystem;

// A tornado that waits at its kicker's foot until the kick strikes a foe, then sticks to that foe's hurt box, strikes
// it once a tick and pulls everyone else it touched towards its heart. Stopped, it is gone a second later, and five
// seconds after it was raised at the latest.
class TornadoKickBase : public Component {
public:
    static const ::Template* Template() { return ::Template::Find("AreaEffects/TornadoKickBase"); }

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Accepted once, before it is stopped.
    void SetHitTarget(Entity* entity);
    void StopTornado();

    Ref<ParticleSystem> impactEmitter, windEmitterFront, windEmitterBack;
    Ref<Body> rigidbody2D;
    Ref<Attack> attack;
    Ref<SceneObject> followTrans;
    int hitCount = 10;
    float hitDelay = 0.125f;
    bool hitComplete = false, targetHit = false;
    Ref<Entity> followEntity;

private:
    void Pull();
    void OnEntityHit(Entity* entity) { hitTargetList.emplace_back(entity); }

    int hitStopwatchID = noTimer;
    std::vector<Ref<Entity>> hitTargetList;
    AttackInfo kbAtkInfo;
    RivuzEraviVirezozuv lifeStopwatch{5}, audioStopwatch{0.625f};
};

// A tornado that follows the foe it was set on and drags along whoever else it catches. Its pillar of wind is also
// raised alone, as a picture, where air arcana and foes leave the ground or land.
class TornadoKick : public Component {
public:
    static const ::Template* Template() { return ::Template::Find("AreaEffects/TornadoKick"); }
    static const ::Template* WindPillarTemplate() { return ::Template::Find("AreaEffects/WindPillar"); }

    // A pillar of wind at a spot, its swirl played at that speed from that point of its clip.
    static void RaiseWindPillar(Vec2 position, float animSpeed, float normalizedTime = 0);
};
