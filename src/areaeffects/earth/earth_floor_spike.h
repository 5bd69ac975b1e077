#pragma once

#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Attack;
class Collider;
class Fields;
class Template;

// A spike of rock that bursts out of the floor: a crack, grit, a short hit and, if wanted, a solid stump that blocks
// walkers, then it breaks apart. Its rise clip calls PostSpawnCallback once it stands. Earth waves use it as a column.
class EarthFloorSpike : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void FixedUpdate() override;

    void Activate(bool attackBox, bool floorCol);
    // Once it has stood, one that times no strike has switched its colliders off, until it is activated again.
    bool DoneStriking() const { return doneStriking; }
    void PostSpawnCallback();
    void Break();

    Ref<Attack> attack;
    Ref<Collider> floorCollider, attackCollider;
    bool shakeOnSpawn = true;
    bool useAttackBox = true, useFloorCollider = true;
    int breakPrimaryParticleCount = 0, breakSecondaryParticleCount = 0;
    int spawnParticleCount = 1;
    float hitDuration = 0.1f;
    bool useDuration = true;
    float breakDelay = 0.5f;  // -1 is never.
    bool autoDestroy = true;
    float lifeTimeOverride = -1, floorCrackLifeTimeOverride = -1;

private:
    void SetColliders(bool attackBox, bool floorCol) const;

    bool hitBoxActive = false;
    bool doneStriking = false;
    int hitDurationStopwatchID = noTimer;
    Vec2 currentPosition;
};
