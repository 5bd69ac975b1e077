#pragma once

#include "attacks/made_draws.h"
#include "attacks/thrown/thrown_item.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class ChaosPillar;
class Fields;
class Template;

// A lobbed knot of chaos. A primer stops at the top of its arc, floats up a little and slams down; where it lands it
// throws a ring of small clusters outward, each of which raises a pillar of chaos where it lands. An ultimate primer
// raises a pillar itself, and a new primer rises from the same point to slam again, `cascadeCount` times in all.
class ChaosCluster : public ThrownItem {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void FixedUpdate() override;

    // The hit record of the pillars.
    void SetSkillInfo(std::string_view givenCategory, std::string_view givenID, int givenLevel, bool givenUlt);

    Ref<ChaosCluster> currentChaosCluster;
    Ref<ChaosPillar> currentChaosPillar;
    Vec2 currentPosition, seedVector;
    int clusterCount = 6;
    bool isPrimer = true;
    bool floatStarted = false, floatCompleted = false;
    std::string skillCategory, skillID;
    int skillLevel = 1;
    bool skillIsUltimate = false;
    int cascadeCount = 0;
    int pillarHitCount = 8;
    float pillarInterval = 0.1f;
    int pillarFinalLevel = 2;
    bool skipStartParticles = false;

protected:
    void OnLanding() override;

private:
    MadeDraws draws;  // Where it scatters its clusters.

    Ref<ChaosCluster> SpawnCluster(Vec2 from, Vec2 to, bool centre);
    void RaisePillar(Vec2 at);

    Stopwatch lifeStopwatch{4}, floatStopwatch{0.125f};
    Vec3 floatPosition, floatOffsetPos;
};
