#pragma once

#include <array>

#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class DustSuctionEffect;
class Entity;
class Fields;
class ParticleSystem;
class Template;
class WindArcherChargedArrow;

// A gale gathered at a point ahead of its caster: dust is drawn in for `atkDelay`, then seven great arrows of wind fan
// out from the point over 67.5 degrees about `atkVector`. The arrows outlive it.
//
//     const auto blast = Spawning::MakeCopy<GaleBlast>(GaleBlast::Template(), bossObjects, at, turn);
//     blast->parentEntity = boss;
//     blast->skillCategory = boss->skillCategory;
//     blast->skillID = "AirBossGaleBlast";
//     blast->atkVector = direction;
//     blast->atkDelay = windup;
class GaleBlast : public Component {
public:
    static const ::Template* Template();

    static constexpr int arrowCount = 7;
    static constexpr int spreadSlots = 32;  // The fan's arrows stand one slot of a circle of these apart.

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Looses the fan.
    void CreateAllMultiShots();

    // -- Written by the creator before the first frame

    Ref<Entity> parentEntity;
    std::string skillCategory, skillID;
    Vec2 atkVector;
    float atkDelay = 0;
    bool useRailEffect = false;

    // -- For the creator to read

    std::array<Vec2, arrowCount> arrowVectors{};
    Ref<WindArcherChargedArrow> currentWindArcherChargedArrow;
    bool atkCompleted = false;

    std::vector<Ref<ParticleSystem>> windPartSysArr;  // The template's gusts, stopped as the fan goes.

private:
    static constexpr float arrowSpeed = 42, arrowFlyTime = 0.5f;
    static constexpr int arrowHits = 3;
    static constexpr float suctionRate = 100, suctionReach = 1.5f;

    void StopSuction();

    Vec2 currentPosition, targetVector;
    int atkStopwatchID = noTimer;
    Stopwatch delayStopwatch{0.25f};
    bool delayQueued = false;
    float destroyDelay = 0.5f;
    Ref<DustSuctionEffect> dustSuctionEffect;
};
