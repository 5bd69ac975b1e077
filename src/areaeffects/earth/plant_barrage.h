#pragma once

#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class CircleCollider;
class Fields;
class Movement;
class ParticleSystem;
class SceneObject;
class Template;

// A thorny plant pod that bounces back and forth along a line from where it sprang up, or circles another pod, and
// strikes what it touches at a steady beat a fixed number of times before it wilts.
class PlantBarrage : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Its line runs from `start` toward `end`, cut short at the first wall, pit or obstacle; it covers `legs` lengths
    // of it in the time of its `hits` beats.
    void Initialize(bool empowered, Vec2 start, Vec2 end, int legs, int hits, float delay);
    // Circles the pod `center` instead, starting along `direction`.
    void InitOrbit(SceneObject* center, Vec2 direction);
    // Wilts, once.
    void Reset();

    Ref<Animator> cactusAnim;
    Ref<Movement> movement;
    Ref<Attack> attack;
    Ref<CircleCollider> attackCollider;
    Ref<ParticleSystem> thornPartSys;
    int hitCount = 10;
    float hitDelay = 0.25f;
    bool destroyQueued = false;
    bool isEmpowered = false;
    Vec2 startPosition, endPosition;
    float moveTime = 2.5f;
    float moveLerpValue = 0;
    bool moveCompleted = false;
    Ref<SceneObject> orbitTrans;
    bool useOrbit = false;
    int pongCount = 3;

private:
    int hitCDStopwatchID = noTimer;
    int moveStopwatchID = noTimer;
    Stopwatch audioStopwatch{0.2f};
};
