#pragma once

#include "attacks/melee/melee_attack_object.h"
#include "core/timers/stopwatch.h"
#include "engine/base/ref.h"

class Fields;
class FollowTransform;
class Movement;
class SceneObject;
class Template;
struct Vec2;

// The vine whip basic's lash. Its clip opens the box with `StartAttack`; at its end the vine lets go of its owner and
// lingers half a second where it is.
class VineWhipObject : public MeleeAttackObject {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Update() override;
    void EndAttack() override;

    void StartAttack() { ToggleAttackCollider(true); }
    void ToggleAttackCollider(bool on) const;

    bool destroyQueued = false;
    float destroyDelay = 0.5f;
};

// The earth spike basic's spike of rock. It rides in a hand until its arcana lets it go to strike, and scatters rubble
// along its length when it ends; empowered, it reaches farther and stops shots.
class EarthSpike : public MeleeAttackObject {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void EndAttack() override;

    Ref<FollowTransform> followScript;
    bool isEmpowered = false;
};

// The earth axe basic's axe of rock. It forms at the caster's attack origin and follows it; a plain blow swings it
// there for a moment, a charged one throws it spinning along the aim until a wall or its time stops it, and an
// empowered throw ends in a burst of earth.
class EarthAxeBasic : public MeleeAttackObject {
public:
    static const ::Template* Template();

    void Bind(Fields& f) override;
    void Awake() override;
    void FixedUpdate() override;
    void EndAttack() override;

    // Only the first call counts.
    void InitThrow(Vec2 direction, bool clockwise);
    // It ends that many seconds from now.
    void StartTimer(float seconds);
    // From its clip, once it has formed.
    void FormFinish();

    Ref<Movement> movement;
    Ref<SceneObject> parentTrans;
    bool isEmpowered = false;

private:
    Stopwatch throwStopwatch{0.125f};  // How often a thrown axe looks for a wall.
    bool throwStarted = false;
    bool ended = false;
};
