#pragma once

#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class Body;
class Fields;
class Template;

// A ball of water that glides out beside its caster and waits there until it is fired at a point, which it reaches
// in a tenth of a second. One never fired drains away after two seconds.
class AquaBlitzBall : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    // Sends it to the point, pushing along the vector, and turned along the way it flies.
    void Activate(Vec2 point, Vec2 vector, Vec2 flyVector);
    // Called by its clip once it has struck; an unfired one bursts at once.
    void Reset();
    // For its clip: it idles from a random moment, so that the balls do not bob together.
    void RandomizeIdleAnim();

    Ref<Body> rigidbody2D;
    Ref<Animator> anim;
    Ref<Attack> attack;
    Vec2 idlePosition, idleVector;
    bool activated = false;
    bool moveCompleted = false;

private:
    Stopwatch idleStopwatch{1.25f}, resetStopwatch{2}, moveStopwatch{0.1f};
    Vec2 startPosition, atkPosition, atkVector;
    bool destroyQueued = false;
};
