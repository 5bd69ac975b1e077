#pragma once

#include <set>

#include "attacks/attack_tools.h"
#include "core/combat/attack_info.h"
#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Body;
class Entity;
class Fields;
class ParticleSystem;
class SceneObject;
class Template;

// A tornado that waits at its kicker's foot until the kick strikes a foe, then sticks to that foe's hurt box, strikes
// it once a tick and pulls everyone else it touched towards its heart. Stopped, it is gone a second later, and five
// seconds after it was raised at the latest.
class TornadoKickBase : public Component {
public:
    static const ::Template* Template();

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
    void OnEntityHit(Entity* entity);

    int hitStopwatchID = noTimer;
    std::vector<Ref<Entity>> hitTargetList;
    AttackInfo kbAtkInfo;
    Stopwatch lifeStopwatch{5}, audioStopwatch{0.625f};
};

// A tornado that, once set on a foe, follows that foe's hurt box and drags along whoever else it catches, striking all
// of them once a tick. Before that it stands and strikes where it was raised. Its last tick strikes harder and may
// strike the foe it follows too; then it dissipates and its clip removes it. Its pillar of wind is also raised alone,
// as a picture, where air arcana and foes leave the ground or land.
class TornadoKick : public Component {
public:
    static const ::Template* Template();
    static const ::Template* WindPillarTemplate();

    // A pillar of wind at a spot, its swirl played at that speed from that point of its clip.
    static void RaiseWindPillar(Vec2 position, float animSpeed, float normalizedTime = 0);

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Sets it on that entity: it follows it from now on, no longer striking it, and starts five more ticks.
    void HitTarget(Entity* entity);
    // Starts that many ticks, the first at once.
    void RefreshHitCount(int count);
    // It ends at its next frame.
    void StopTornado();

    Ref<Body> rigidbody2D;
    Ref<Animator> anim;
    Ref<Attack> attackBox;
    Ref<SceneObject> followTrans;
    int maxHitCount = 20;  // Hits in all, the first one included.
    bool released = false;
    bool clearIgnoreOnLastHit = true;
    float hitDelay = 0.125f;
    bool hitComplete = false;

private:
    static constexpr float lastHitShake = 0.5f;
    static constexpr int lastHitLevel = 2;

    void OnEntityHit(Entity* entity);
    void Tick();
    void Dissipate();
    void SetHitBoxEnabled(bool enabled) const;

    std::set<Ref<Entity>> entitySet;  // Caught since the last tick, and dragged along.
    int hitStopwatchID = noTimer;
    Stopwatch lastBlowStopwatch{0.125f};
    Vec2 lastPosition, offsetVector;
    SoundLoop tornadoAudioLoop{"TornadoLoop"};
};
