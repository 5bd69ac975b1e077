#pragma once

#include "areaeffects/seekers/seeker.h"
#include "core/entity/target_info.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Entity;
class LightningStream;
class LightningStrike;
class Template;

// A spark that hunts a foe and calls a bolt down on it. An empowered one leaps on from foe to foe instead, up to five,
// a stream of lightning linking each to the next.
class ThunderSeeker : public Seeker {
public:
    static const ::Template* Template();

    void Update() override;
    void FixedUpdate() override;
    void HandleCollision(Entity* entity) override;
    void OnDead() override;
    void PlaySeekerAudio() override;

    void CreateLightningStream(Vec2 from, Vec2 to);

    Ref<LightningStrike> currentStrike;
    Ref<LightningStream> currentStream;
    int maxChainCount = 5;
    int chainCounter = 0;
    bool targetHit = false;  // A chain is running.
    TargetInfo foundTargetInfo;
    Vec2 targetPosition, currentPosition;
    ObjectList chainTargetList;

private:
    Stopwatch lerpStopwatch{0.5f}, delayStopwatch{0.25f};
    bool hopDone = false, chainEnded = false;
};
