#pragma once

#include "attacks/projectiles/projectile.h"
#include "core/timers/stopwatch.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"

class Entity;
class Fields;
class Sprite;
class Template;

// The coil at the end of a mortal coil's line. It sets off back towards its thrower, pauses at its turn, and on its way
// home carries with it everything it has caught, each at the place where it caught it. It says when it is over.
class MortalCoilProjectile : public Projectile {
public:
    using ResetEventHandler = Event<>;

    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void ResetProjectile() override;

    void OnTargetHit(Entity* entity);

    std::vector<const Sprite*> tipSprites;  // The second is shown on the way home.
    float delayStopwatchTime = 0.125f;
    bool delayStarted = false, delayCompleted = false, spriteChanged = false;
    ResetEventHandler resetEventHandler;
    int hitCount = 0;
    Vec2 currentPosition;
    std::vector<Ref<Entity>> hitTargetsList;
    std::vector<Vec2> hitPositionList;

private:
    Stopwatch delayStopwatch{0.125f};
    bool resetDone = false;
};
