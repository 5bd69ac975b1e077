#pragma once

#include <optional>

#include "core/timers/stopwatch.h"
#include "core/timers/timer_id.h"
#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

class Animator;
class Attack;
class CastingCircle;
class Fields;
class ParticleSystem;
class SceneObject;
class Template;

// An arrow of wind that is shot into the sky, comes down on a spot and strikes it several times, the last at level 2.
class AirVolleyArrow : public Component {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void Shoot();
    // False if it finds only pits.
    bool SetLandingPosition();
    void ResetVolley() { DestroyObject(); }

    Vec2 targetPosition;
    Ref<SceneObject> targetTransform;  // If set, it aims at that instead.
    float targetOffsetRange = 0;       // How far from the aim it lands.
    float landDelay = 0.5f;            // Its time out of sight.
    bool useCastingCircle = true;
    float atkRadius = 1;
    float hitDelay = 0.125f;
    int maxHitCount = 5;
    bool isLarge = false;  // It raises a whirlwind too.
    // What the offset from its aim is drawn from. Where it is seeded from its maker's own draws, the host's arrow and
    // its copy on the guest land alike; unseeded, it is the game's numbers.
    std::optional<Rng> offsetDraws;

    Ref<Attack> attack;
    Ref<Animator> anim;
    Ref<ParticleSystem> windPartSys, dustEffect;
    bool landStarted = false, landAnimStarted = false, landCompleted = false;

private:
    void Hover();
    void Dive();
    void Land();
    void LeaveTumbleFist() const;
    void DieDown();

    Ref<CastingCircle> castingCircle;
    Stopwatch landTimer;
    int hitCDStopwatchID = noTimer;
    bool finished = false;
};
